// What the handling of every record has in common: modes, access, sync mode, and bad input.

#include "InputFixture.h"

#include <Zym/Dir.h>

namespace Input {
namespace {

using InputFrame = Fixture;

// The slot starts out not ready, so the record brings a value it already has and nothing changes.
// An adapter that was still waiting to skip the echo of that record would skip the local change to
// true instead.
TEST_F(InputFrame, ARecordThatChangesNothingDoesNotSwallowTheNextLocalChange) {
    apply(record(slot, 398, false));
    slot->readyIs(true);
    EXPECT_THAT(sent(), ElementsAre(398));
}

// The incoming 99 is not echoed. The observer lowers it to 10 and sets the state while the record
// is still being applied, and both writes go out, 261 before 260, because the peer cannot know of
// them otherwise.
TEST_F(InputFrame, WhatAnObserverWritesInAnswerIsSent) {
    struct Clamp : Controller::SmbusControllerStatus::Notifiee {
        void onResetCount() override {
            notifier()->resetCountIs(std::min(notifier()->resetCount(), 10U));
            notifier()->stateIs(Controller::SmbusControllerStatus::failed);
        }
    };
    auto const clamp = observe<Clamp>(controllerState);
    EXPECT_THAT(answerTo(record(controllerState, 261, 99U)), ElementsAre(261, 260));
    EXPECT_EQ(controllerState->resetCount(), 10U);
}

TEST_F(InputFrame, ARecordIsRefusedWhileAnotherIsApplied) {
    // Puts the adapter in the state it has while a record is applied. The refused record must
    // leave the flag set, since it belongs to this outer scope.
    Adapter::IsActiveAnchor const outer(adapterOf(slot));
    EXPECT_EQ(refusal(record(slot, 398, true)), "entity reactor is already active");
    EXPECT_TRUE(adapterOf(slot).hasFlag(Flag::entityReactorActive));
}

TEST_F(InputFrame, AnAdapterWithoutInputIgnoresARecord) {
    auto const adapter = make<Slot::SlotConfig::ZymNboAttrLogSa>(0U, slot, 1U, nullptr, nullptr);
    EXPECT_NO_THROW(adapter->handleAttrDeserialization(398, {}, 1, nullptr));
    EXPECT_FALSE(slot->ready());
}

TEST_F(InputFrame, ARecordForAnUnknownIdIsDropped) { apply({peerId(77), 398, bytes(true)}); }

TEST_F(InputFrame, AReadOnlyPeerIsRefusedEveryKindOfRecordButMayAskForAReplay) {
    // The flag sits on the receiving adapter and describes the peer. Access is checked before the
    // attribute is looked up: 999 gets the same refusal as a real attribute, not the one for an
    // attribute that is not logged.
    adapterOf(slots).zym_bitSet().flagIs(Flag::readOnlyProxy, true);
    for (auto const& write :
         {record(slots, 260, id(tray)), record(slots, -262, "slot"), record(slots, 135, 2U),
          record(slots, 999), marker(slots, 262, begins), marker(slots, 262, ends)})
        EXPECT_EQ(refusal(write), "write-update from readonly proxy: slots peerName: far end");
    EXPECT_THAT(replay(record(slots, 260, nobody)).sent, ElementsAre(260));

    slot->readyIs(true); // The refused begin has not muted it.
    slots->defaultFanTrayIs(tray);
    EXPECT_THAT(sent(), ElementsAre(398, 260));
}

TEST_F(InputFrame, ReplayReadsTheRecordAndSendsThisEndsState) {
    // The entry under 50 lets the last two cases differ: a deletion of 50 is answered with the
    // entry, sent as 269, and an entry for 51 with its deletion, sent as -269.
    fan->expectedFanRpmRangeIs({50, 1, 2, 3, 4});
    struct Case {
        Record record;
        Ids sent;
        // Bytes that the replay leaves in the payload. An id takes 8; a piece with "abc" takes 11,
        // the text and 8 bytes besides.
        std::size_t unread = 0;
    };
    for (auto const& [replayed, expected, unread] : std::vector<Case>{
             {record(slot, 398, true), {398}},
             {record(slot, 261, true), {261}},
             {record(slot, 386, 3U), {386}},
             {record(slots, 260, id(tray)), {260}},
             {record(sensor, 262, 80.0), {262}},
             // Attributes that a constructor takes are only read.
             {record(slot, 258, U64{8}), {}},
             {record(slot, 259, U64{8}), {}},
             {record(fan, 260, U8{5}), {}},
             // A string is not read at all, and nor is the id of a member.
             {record(tray, 258, piece(0, "abc", 5)), {258}, 11},
             {record(slotState, 262, piece(0, "abc", 0)), {262}, 11},
             {record(slots, 262, "slot", peerId(1)), {262}, 8},
             // For a collection, it is the member here that decides what is sent.
             {record(slots, 262, "absent", peerId(1)), {-262}, 8},
             {record(slots, -262, "slot"), {262}},
             {record(slots, 259, U8{7}, id(tray)), {-259}},
             {record(fan, -269, U8{50}), {269}},
             {record(fan, 269, U8{51}, 1U, 2U, 3U, 4U), {-269}},
         }) {
        SCOPED_TRACE(replayed.attribute);
        auto const result = replay(replayed);
        EXPECT_EQ(result.sent, expected);
        EXPECT_EQ(result.unread, unread);
    }
    // The replayed first piece announced 5 more bytes, yet it must not leave a string pending.
    EXPECT_EQ(link->flowIns(), 0U);
    EXPECT_THROW(replay(record(fan, 260, U8{17})), Zym::RangeException);
}

TEST_F(InputFrame, BadValuesAreRefusedAndTheAdapterGoesOn) {
    auto const descriptor = [&](U8 accelerator, U8 bus) {
        return record(slots, 261, "d", nobody, accelerator, bus, U8{0}, 0U, false, 0U, 0U, false,
                      0U, U8{0}, peerId(1));
    };
    auto const* const badLabel = "FanLabel::value < FanLabel::min or > FanLabel::max not allowed";
    auto const* const badFan = "FanId::value < FanId::min or > FanId::max not allowed";
    auto const* const badGroup =
        "FanConfigGroupId::value < FanConfigGroupId::min or > FanConfigGroupId::max not allowed";
    auto const* const wrongType = "Entity is the wrong type";
    // Each reason names the check that must fire, so a refusal for another cause fails the test.
    // The length 0xffffffff has to end as a record that is too short, without overflow on the way.
    // INT32_MIN has no positive counterpart in 32 bits, so finding the collection of a deletion
    // cannot rest on plain negation.
    for (auto const& [bad, reason] : std::vector<std::pair<Record, char const*>>{
             {record(slot, 398, U8{2}), "2 is not a boolean"},
             {record(fan, 260, U8{17}), badGroup},
             {record(tray, 259, U8{33}, nobody), badLabel},
             {record(tray, -259, U8{0}), badLabel},
             {record(controller, 258, fanArguments(33), peerId(1)), badFan},
             {record(controller, 258, fanArguments(1, 17), id(fan)), badGroup},
             {record(controller, -258, U8{33}), badFan},
             {descriptor(0x80, 0), "OrlixAccelId::value > 0x7f not allowed"},
             {descriptor(0, 0x80), "SmbusId::value > 0x7f not allowed"},
             {record(slots, 260, id(slot)), wrongType},
             {record(slots, 259, U8{1}, id(slot)), wrongType},
             {record(slotStates, 258, "slot", id(tray), id(slotState)), wrongType},
             {record(slots, -262, 0xffffffffU), "the record ends too early"},
             {record(slot, 135, 3U), "StreamAdapter::SyncMode"},
             {marker(slots, 262, 3), "StreamAdapter::AttrTransactionType"},
             // An attribute that is not logged, a parameter, and deletions from no collection.
             {record(slotState, 259, piece(0, "x", 0)), "the entity has no logged attribute 259"},
             {record(fan, 261, 1U), "the entity has no logged attribute 261"},
             {record(slot, -398, true), "the entity has no logged attribute -398"},
             {record(slot, INT32_MIN), "the entity has no logged attribute -2147483648"},
         })
        EXPECT_EQ(refusal(bad), reason);

    // The highest accepted values, each one below a value refused above: group 16, fan 32 and
    // 0x7f. The last record uses peerId(1), which refused records carried too, so a refusal must
    // not have bound that id.
    apply(record(fan, 260, U8{16}));
    apply(record(controller, 258, fanArguments(32, 16), peerId(2)));
    apply(descriptor(0x7f, 0x7f));
}

TEST_F(InputFrame, ARecordThatEndsEarlyChangesNothing) {
    for (auto const& whole : {
             record(slot, 258, U64{8}),
             record(slots, 259, U8{1}, id(tray)),
             record(fan, 269, U8{50}, 1U, 2U, 3U, 4U),
             record(controller, 258, fanArguments(1, 9), id(fan)),
             record(controller, 258, fanArguments(2), peerId(1)),
             record(slots, -258, "tray"),
             marker(slots, 262, ends),
         }) {
        // Drops one byte at a time and ends with the empty payload; the 8 bytes of a U64 thus give
        // eight refusals, for lengths 7 to 0.
        for (auto cut = whole; !cut.payload.empty();) {
            cut.payload.pop_back();
            EXPECT_EQ(refusal(cut), "the record ends too early");
        }
    }
    // The cut records for this fan carried group 9. Finding 1 shows that nothing is stored before
    // the arguments have been read in full.
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(1));
}

TEST_F(InputFrame, AFixedSizeMustBeThatOfThePayload) {
    // The header gives one byte and the payload holds two. The first byte alone would be a valid
    // true, so the size has to be compared before the value is stored.
    Record const tooLong{id(slot), 398, bytes(true, U8{0}), 0, 1};
    EXPECT_EQ(refusal(tooLong), "a record is not of the size that its header gives");
    EXPECT_FALSE(slot->ready());
}

TEST_F(InputFrame, TheMessageChannelHearsOfReferencesStringsAndMembers) {
    using namespace Zym::MsgChannel;
    auto const channel = make<Constrainer::ZymEntry>();
    auto const root = Slot::configFactory("root");
    root->zymNboAttrLogSaIs(0, 1, link->out(), channel.get())
        ->doEntityIdIs(peerId(1), link.get(), true);
    // The order matters: the first record makes member 2, later ones use it, and it is deleted
    // near the end. A null reference and an unfinished string already count as receiving, while
    // plain values and deletions leave the channel idle.
    for (auto const& [incoming, mode] : std::vector<std::pair<Record, Mode>>{
             {{peerId(1), 258, bytes("member", peerId(2))}, receiving},
             {{peerId(2), 258, piece(0, "a", 1)}, receiving},
             {{peerId(2), 260, bytes(false)}, idle},
             {{peerId(1), 260, bytes(nobody)}, receiving},
             {{peerId(1), 259, bytes(U8{1}, peerId(2))}, receiving},
             {{peerId(1), -259, bytes(U8{1})}, idle},
             {{peerId(1), -258, bytes("member")}, idle},
             {{peerId(1), 135, bytes(0U)}, synchronised},
         }) {
        channel->modeIs(idle);
        apply(incoming);
        EXPECT_EQ(channel->mode(), mode) << incoming.attribute;
    }
}

using InputSyncMode = Fixture;

TEST_F(InputSyncMode, BracketsEveryCollectionOfTheEntity) {
    fanIs(*controller, 2);
    controller->voltageSensorConfigIs(Controller::VoltageSensorId(1), nullptr, nullptr);
    pinIs(*controller, 1);

    // Mode 2 marks the members and mode 1 removes those still marked. Only fan 1 is named in
    // between, so fan 2, the sensors and the pin go.
    apply(record(controller, 135, 2U));
    EXPECT_EQ(adapterOf(controller).syncMode(), Adapter::synchronising);
    EXPECT_EQ(link->flowIns(), 0U);
    apply(record(controller, 258, fanArguments(1), id(fan)));
    apply(record(controller, 135, 1U));

    // The deletion of a fan must not keep the later collections from their end.
    EXPECT_EQ(controller->fanConfig().size(), 1U);
    EXPECT_EQ(controller->fanConfig(FanId(1)), fan);
    EXPECT_EQ(controller->tempSensorConfig().size(), 0U);
    EXPECT_EQ(controller->voltageSensorConfig().size(), 0U);
    EXPECT_EQ(controller->gpio().size(), 0U);
}

TEST_F(InputSyncMode, AReplayOnlySetsTheMode) {
    // Had the replay marked the members as an applied mode does, the mode 1 that follows would
    // delete fan 1, which no record names in between.
    replay(record(controller, 135, 2U));
    EXPECT_EQ(adapterOf(controller).syncMode(), Adapter::synchronising);
    apply(record(controller, 135, 1U));
    EXPECT_EQ(controller->fanConfig(FanId(1)), fan);
}

TEST_F(InputSyncMode, ReachesOtherLinksOnlyWhereTheSameEntityHasTheSameId) {
    auto const same = make<Demuxer>(Zym::NboAttrLog::Side::first);
    auto const other = make<Demuxer>(Zym::NboAttrLog::Side::first);
    auto const twin = same->publish(slots);
    auto const stranger = other->publish(controllers);
    // Both demuxers have handed out the same id, one for the same entity and one for another.
    // Without this the last check would prove nothing, since the stranger could be passed over for
    // its id alone.
    ASSERT_EQ(twin->entityId(), id(slots));
    ASSERT_EQ(stranger->entityId(), id(slots));

    apply(record(slots, 135, 0U));
    EXPECT_EQ(twin->syncMode(), Adapter::unsynchronised);
    EXPECT_EQ(stranger->syncMode(), Adapter::synchronising);
}

TEST_F(InputSyncMode, TheDirectoryHearsThatItsEntityIsInSync) {
    auto const directory = make<Zym::Dir>("directory");
    auto const entry = directory->entryIs(slots);
    apply(record(slots, 135, 0U));
    EXPECT_EQ(entry->state(), 0);
    apply(record(slots, 135, 1U));
    EXPECT_EQ(entry->state(), 3);
}

TEST_F(InputSyncMode, AnAdapterStillWritesAfterAFailedChangeOfMode) {
    struct Failing : Slot::SlotConfig::ZymNboAttrLogSa {
        using Slot::SlotConfig::ZymNboAttrLogSa::ZymNboAttrLogSa;
        // The exception leaves from the middle of applying the record. Whatever the adapter has
        // set for that time must be undone on this way out too, or the later local change would
        // not be sent.
        void syncModeIs(SyncMode) override { throw std::runtime_error("no"); }
    };
    auto const entity = make<Slot::SlotConfig>("entity");
    make<Failing>(0U, entity, 1U, link->out(), nullptr)->doEntityIdIs(peerId(1), link.get(), true);

    EXPECT_EQ(refusal(record(entity, 135, 1U)), "no");
    entity->readyIs(true);
    EXPECT_THAT(sent(), ElementsAre(398));
}

} // namespace
} // namespace Input
