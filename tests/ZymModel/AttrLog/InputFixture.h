/*
 * Builds the records of a peer, delivers them to a Demuxer and checks what comes back. The byte
 * helpers make payloads, and record and marker address them to an entity. answerTo applies a
 * record and returns the attributes written in response; apply and refusal build on it, the first
 * for records that must pass silently, the second for those that must be reported once and change
 * nothing. Reported failures gather in one vector that both of them empty and the destructor
 * expects to be empty, so a test that calls answerTo directly has to deal with failures itself.
 */
#pragma once

// One end of a link with four published roots. The test plays the peer, byte by byte.

#include "support/Records.h"

#include <ZelmoController.h>
#include <ZelmoSlot.h>

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace Input {

namespace Slot = Hardware::Fan;
namespace Controller = Hardware::FanController;
namespace Flag = Zym::Flag;
namespace AttrId = Zym::AttrId;
using Controller::FanConfigGroupId;
using Controller::FanId;
using Hardware::Gpio::PinConfig;
using Hardware::Gpio::PinId;
using Support::aborts;
using Support::begins;
using Support::ends;
using Support::nobody;
using Support::Record;
using Support::theLink;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Zym::AttributeId;
using Zym::EntityId;
using Zym::make;
using Zym::Ptr;
using Zym::NboAttrLog::Demuxer;

using Payload = std::string;
using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U64 = std::uint64_t;

// Numbers can start at 1 without clashing with the ids that the fixture's own entities hold.
constexpr EntityId peerId(U64 number) { return EntityId::fromNumber(number, true); }

/// Like `Support::bytesOf`, but a `Payload` goes in as it is.
template <class... T>
Payload bytes(T const&... values) {
    // Only a std::string goes in raw. A literal or a char const* is encoded as a text argument, so
    // changing a name's type changes the bytes.
    [[maybe_unused]] auto const one = []<class Value>(Value const& value) {
        if constexpr (std::is_same_v<Value, Payload>)
            return value;
        else
            return Support::bytesOf(value);
    };
    // Starting from an empty Payload lets the pack be empty, as in a record without values.
    return (Payload() + ... + one(values));
}

// The count of what follows precedes the text in the bytes, although it is the last parameter.
inline Payload piece(unsigned offset, Payload const& text, unsigned following) {
    return bytes(offset, following, text);
}

/// The arguments in the announcement of a fan.
inline Payload fanArguments(U8 id, U8 group = 1, unsigned maxRpm = 9000) {
    // The defaults match fanIs, and nobody stands where that passes null. fanArguments(1) thus
    // describes the fixture's fan exactly; if one of the two changes alone, a repeated
    // announcement no longer matches.
    return bytes("fan", id, group, maxRpm, U8{2}, nobody, nobody, true, U8{3}, U8{4}, nobody);
}

inline Ptr<Controller::FanConfig> fanIs(Controller::ControllerConfig& owner, U8 id, U8 group = 1) {
    return owner.fanConfigIs("fan", FanId(id), FanConfigGroupId(group), 9000, 2, nullptr, nullptr,
                             true, 3, 4, nullptr);
}

inline Ptr<PinConfig> pinIs(Controller::SmbusControllerConfig& owner, U8 id) {
    return owner.gpioIs("pin", PinId(id), 1, PinConfig::activeHigh, PinConfig::input, 0);
}

/// An observer of `entity` for as long as it is held.
template <class Observer>
Ptr<Observer> observe(Ptr<Zym::Entity> const& entity) {
    auto observer = make<Observer>();
    observer->notifierIs(entity);
    observer->isRegisteredNotifieeIs(true);
    return observer;
}

class Fixture : public testing::Test {
protected:
    using Adapter = Demuxer::Adapter;
    using Ids = std::vector<AttributeId>;

    // The members below are complete before this body runs, so each root is published with its
    // children. The final sent() discards what publishing wrote.
    Fixture() {
        link->failureHandlerIs([this](auto const& failure) { failures.push_back(failure); });
        link->publish(slots);
        link->publish(slotStates);
        link->publish(controllers);
        link->publish(controllerStates);
        sent();
    }
    ~Fixture() override {
        EXPECT_THAT(failures, IsEmpty());
        link->close();
    }

    EntityId id(Ptr<Zym::Entity> const& entity) { return link->idFor(*entity); }
    // The entity must be bound to the link, as the reactor is dereferenced unchecked.
    Adapter& adapterOf(Ptr<Zym::Entity> const& entity) { return *link->reactor(id(entity)); }

    template <class... T>
    Record record(Ptr<Zym::Entity> const& to, AttributeId attribute, T const&... values) {
        // Leaves the rest of the Record at its default; tests that need Support::announcement
        // build theirs by hand.
        return {id(to), attribute, bytes(values...)};
    }
    Record marker(Ptr<Zym::Entity> const& to, AttributeId attribute, unsigned type) {
        return Support::markerOf(id(to), attribute, type);
    }

    /// The attributes of the records that have been written since the last call, but for releases.
    Ids sent() {
        Ids ids;
        // Draining and taking alternate until there is nothing more to drain and the output is
        // empty, since taking records may leave more to be written.
        while (link->drain() || !link->out()->pending().empty())
            for (auto const& written : Support::takeRecords(*link->out()))
                if (written.attribute != AttrId::release)
                    ids.push_back(written.attribute);
        return ids;
    }

    /// Delivers a record, and answers what this end sends because of it.
    Ids answerTo(Record const& record) {
        // Drops earlier output, so the result belongs to this record alone.
        sent();
        auto const unframed = Support::unframed(record);
        std::vector<U8> raw(unframed.begin(), unframed.end());
        link->apply(raw);
        return sent();
    }

    /// Delivers a record that must be accepted without an echo.
    void apply(Record const& record) {
        EXPECT_THAT(answerTo(record), IsEmpty()) << "attribute " << record.attribute;
        // Emptying the vector here keeps the destructor from reporting the same failures again.
        for (auto const& failure : std::exchange(failures, {}))
            ADD_FAILURE() << "attribute " << failure.attribute << ": " << failure.reason;
        EXPECT_EQ(link->error(), "");
    }

    /// Delivers a record that must be reported and change nothing, and answers the reason.
    std::string refusal(Record const& record) {
        // Looked up before delivery. Both stay null if the addressed id has no reactor, and the
        // failure must then name no entity.
        auto const* const adapter = link->reactor(record.to);
        Ptr<Zym::Entity> const entity = adapter ? adapter->zymNotifierEntity() : nullptr;
        auto const state = [&] {
            return std::pair(entity ? entity->version() : 0, link->reactors());
        };
        auto const before = state();
        EXPECT_THAT(answerTo(record), IsEmpty());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(link->state(), Demuxer::open) << link->error();

        auto const reported = std::exchange(failures, {});
        // The count is returned as text, so the caller's comparison with a reason fails and shows
        // how many there were.
        if (reported.size() != 1)
            return std::to_string(reported.size()) + " failures";
        EXPECT_EQ(reported[0].entity, entity);
        // For a wrapped record this is the wrapper's attribute, not the candidate's.
        EXPECT_EQ(reported[0].attribute, record.attribute);
        return std::string(reported[0].reason.view());
    }

    struct Replay {
        Ids sent;
        std::size_t unread;
    };
    /// Hands a record to its adapter in replay mode, which must leave the entity as it is.
    Replay replay(Record const& record) {
        sent();
        // Goes straight to the adapter, past the link's own handling, so the addressed entity must
        // be bound.
        auto& adapter = *link->reactor(record.to);
        auto const version = adapter.zymNotifierEntity()->version();
        auto const in = make<Zym::NboAttrLog::In>(link.get());
        std::vector<U8> payload(record.payload.begin(), record.payload.end());
        in->payloadIs(payload);
        adapter.handleAttrDeserialization(record.attribute, {},
                                          static_cast<unsigned>(payload.size()), in);
        EXPECT_EQ(adapter.zymNotifierEntity()->version(), version);
        // Braces evaluate from left to right, so the output is collected before the unread bytes
        // are counted.
        return {sent(), in->remaining()};
    }

    // Declared before link, so it is destroyed after that pointer; the link's failure handler
    // writes to it.
    std::vector<Zym::NboAttrLog::Failure> failures;
    Ptr<Demuxer> const link = make<Demuxer>(Zym::NboAttrLog::Side::first,
                                            Zym::NboAttrLog::Out::defaultSoftLimit, "far end");

    // Initialised in the order of declaration: a root before its members, and slot and controller
    // before the states that refer to them.
    Ptr<Slot::Config> const slots = Slot::configFactory("slots");
    Ptr<Slot::SlotConfig> const slot = slots->slotConfigIs("slot");
    Ptr<Slot::SupportedFanTray> const tray = slots->supportedFanTrayIs("tray");
    Ptr<Slot::Status> const slotStates = Slot::statusFactory("slotStates");
    Ptr<Slot::SlotStatus> const slotState = slotStates->slotStatusIs("slot", slot);

    Ptr<Controller::Config> const controllers = Controller::configFactory("controllers");
    Ptr<Controller::SmbusControllerConfig> const controller =
        controllers->fanControllerIs("chip", "model", nullptr, Fru::GenerationId(1));
    Ptr<Controller::FanConfig> const fan = fanIs(*controller, 1);
    Ptr<Controller::TempSensorConfig> const sensor =
        controller->tempSensorConfigIs(Controller::TempSensorId(1), nullptr, nullptr);
    Ptr<Controller::Status> const controllerStates = Controller::statusFactory("controllerStates");
    Ptr<Controller::SmbusControllerStatus> const controllerState =
        controllerStates->fanControllerIs("chip", controller);
};

} // namespace Input
