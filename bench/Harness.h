#pragma once

#include <ZelmoController.h>
#include <ZelmoSlot.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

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

/// Counts the changes of `resetCount`.
class Counter final : public ControllerStatus::NotifieeConst {
public:
    explicit Counter(Zym::Ptr<ControllerStatus> const& status) {
        notifierIs(status);
        isRegisteredNotifieeIs(true);
    }
    void onResetCount() override { ++heard; }

    std::uint64_t heard = 0;
};

} // namespace Bench
