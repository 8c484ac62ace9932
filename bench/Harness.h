#pragma once

#include <ZelmoController.h>
#include <ZelmoSlot.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace Bench {

using benchmark::State;
using ControllerStatus = Hardware::FanController::SmbusControllerStatus;

/// Becomes the exit status.
inline bool anyFailed = false;

/// Every benchmark checks its outcome.
inline bool verify(State& state, bool ok, char const* complaint) {
    if (!ok) {
        state.SkipWithError(complaint);
        anyFailed = true;
    }
    return ok;
}

inline std::uint64_t operations(State const& state) {
    return static_cast<std::uint64_t>(state.iterations());
}

inline Zym::Name slotName(unsigned number) { return "slot" + std::to_string(number); }

inline double heapBytes() {
    auto const heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// An observer of attribute `A`, whose callback counts in `heard`.
template <class A>
struct Counter : A::Owner::NotifieeConst {
    using Entity = typename A::Owner;

    /// Makes change `number`, counted from 1. It differs from the one before.
    static void change(Entity& entity, unsigned number) { (entity.*A::setter)(valueOf(number)); }
    static bool isAtChange(Entity const& entity, unsigned number) {
        return A::of(entity) == valueOf(number);
    }

    std::uint64_t heard = 0;

private:
    /// A flag or an enumeration alternates, since a link refuses what is no enumerator.
    static auto valueOf(unsigned number) {
        using Value = typename A::Value;
        return static_cast<Value>(std::is_same_v<Value, unsigned> ? number : number % 2);
    }
};

template <class Observer>
Zym::Ptr<Observer> observe(Zym::Ptr<typename Observer::Entity> const& entity) {
    auto observer = Zym::make<Observer>();
    observer->notifierIs(entity);
    observer->isRegisteredNotifieeIs(true);
    return observer;
}

// The subjects of a change: one plain type, and the three that derive from another. Each names the
// root that owns such entities, and its one member there.

struct OfPlain final : Counter<ControllerStatus::Schema::ResetCount> {
    void onResetCount() override { ++heard; }
    static auto newRoot() { return Hardware::FanController::statusFactory("controllers"); }
    static auto memberOf(auto& root) { return root.fanControllerIs("controller", nullptr); }
};

struct OfSlotConfig final : Counter<Hardware::Fan::SlotConfig::Schema::Ready> {
    void onReady() override { ++heard; }
    static auto newRoot() { return Hardware::Fan::configFactory("fans"); }
    static auto memberOf(auto& root) { return root.slotConfigIs("slot"); }
};

struct OfSlotStatus final : Counter<Hardware::Fan::SlotStatus::Schema::State> {
    void onState() override { ++heard; }
    static auto newRoot() { return Hardware::Fan::statusFactory("fans"); }
    static auto memberOf(auto& root) { return root.slotStatusIs("slot", nullptr); }
};

struct OfControllerConfig final
    : Counter<Hardware::FanController::SmbusControllerConfig::Schema::Ready> {
    void onReady() override { ++heard; }
    static auto newRoot() { return Hardware::FanController::configFactory("controllers"); }
    static auto memberOf(auto& root) { return root.fanControllerIs("controller", "", nullptr, {}); }
};

} // namespace Bench
