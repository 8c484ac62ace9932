// The resynchronisation of a collection between two markers.

#include "InputFixture.h"

namespace Input {
namespace {

using InputTransactions = Fixture;

TEST_F(InputTransactions, TheEndLeavesTheMembersThatThePeerHasNamed) {
    auto const pin = pinIs(*controller, 1);
    for (U8 key = 1; key <= 20; ++key) {
        slots->fanIdToFanTrayIs(key, tray);
        fan->expectedFanRpmRangeIs({key, 1, 2, 3, 4});
        fanIs(*controller, key);
        pinIs(*controller, key);
    }
    auto const pinArguments = [](U8 key) { return bytes("pin", key, U8{1}, 0U, 0U, 0U); };
    auto const keysOf = [](auto const& map) {
        // Reads the map at each call, so the same function shows the keys before and after the end
        // marker. The bit cast takes the single byte out of a typed key.
        return [&map] {
            std::vector<int> keys;
            for (auto const& [key, member] : map)
                keys.push_back(std::bit_cast<U8>(key));
            return keys;
        };
    };
    struct Case {
        Ptr<Zym::Entity> owner;
        AttributeId collection;
        Payload unchanged, added;
        std::function<std::vector<int>()> keys;
    };
    // Each collection holds the keys 1 to 20. Naming 1 and adding 30 makes 21; the end then
    // removes 2 to 20, which no record has named. The new fan and the new pin need different ids,
    // since both stay on the link.
    for (auto const& [owner, collection, unchanged, added, keys] : std::vector<Case>{
             {slots, 259, bytes(U8{1}, id(tray)), bytes(U8{30}, id(tray)),
              keysOf(slots->fanIdToFanTray())},
             {fan, 269, bytes(U8{1}, 1U, 2U, 3U, 4U), bytes(U8{30}, 1U, 2U, 3U, 4U),
              keysOf(fan->expectedFanRpmRange())},
             {controller, 258, bytes(fanArguments(1), id(fan)), bytes(fanArguments(30), peerId(1)),
              keysOf(controller->fanConfig())},
             {controller, 391, bytes(pinArguments(1), id(pin)), bytes(pinArguments(30), peerId(2)),
              keysOf(controller->gpio())},
         }) {
        SCOPED_TRACE(collection);
        apply(marker(owner, collection, begins));
        apply(record(owner, collection, unchanged));
        apply(record(owner, collection, added));
        EXPECT_EQ(keys().size(), 21U);
        apply(marker(owner, collection, ends));
        EXPECT_THAT(keys(), testing::UnorderedElementsAre(1, 30));
        EXPECT_EQ(link->flowIns(), 0U);
    }
    EXPECT_EQ(controller->tempSensorConfig().size(), 1U);
}

TEST_F(InputTransactions, NeitherAnAbortNorAReplayTakesAMarkAway) {
    // An end without a begin removes nothing, as no member is marked. The abort closes the
    // transaction but the mark from the begin stays, so the next end removes the slot without
    // another begin.
    apply(marker(slots, 262, ends));
    apply(marker(slots, 262, begins));
    apply(marker(slots, 262, aborts));
    EXPECT_EQ(slots->slotConfig().size(), 1U);
    EXPECT_EQ(link->flowIns(), 0U);
    apply(marker(slots, 262, ends));
    EXPECT_EQ(slots->slotConfig().size(), 0U);

    slots->fanIdToFanTrayIs(1, tray);
    apply(marker(slots, 259, begins));
    // A replay does not count as naming the entry, so the end still removes it.
    replay(record(slots, 259, U8{1}, id(tray)));
    apply(marker(slots, 259, ends));
    EXPECT_EQ(slots->fanIdToFanTray().size(), 0U);
}

TEST_F(InputTransactions, AnEntryThatIsWrittenHereDuringTheTransferIsKept) {
    auto const spare = slots->supportedFanTrayIs("spare");
    slots->fanIdToFanTrayIs(1, tray);
    fan->expectedFanRpmRangeIs({1, 1, 2, 3, 4});
    apply(marker(slots, 259, begins));
    apply(marker(fan, 269, begins));

    // A local write to a marked key takes the mark away. Otherwise the end would delete here what
    // the peer is about to receive, and the two would differ.
    slots->fanIdToFanTrayIs(1, spare);
    fan->expectedFanRpmRangeIs({1, 5, 6, 7, 8});
    EXPECT_THAT(sent(), ElementsAre(259, 269)); // So the peer is going to have them.
    apply(marker(slots, 259, ends));
    apply(marker(fan, 269, ends));
    EXPECT_EQ(slots->fanIdToFanTray(1), spare);
    EXPECT_EQ(fan->expectedFanRpmRange().size(), 1U);
}

TEST_F(InputTransactions, AChildThatWasNeverOnTheLinkCountsAsMarked) {
    {
        // Muting keeps the new slot from being announced, so the peer cannot name it. The end
        // removes it even without a begin, while the announced slot stays.
        Zym::FlagScope const muted(adapterOf(slots), Flag::muted);
        slots->slotConfigIs("unannounced");
    }
    apply(marker(slots, 262, ends));
    EXPECT_FALSE(slots->slotConfig("unannounced"));
    EXPECT_EQ(slots->slotConfig("slot"), slot);
}

TEST_F(InputTransactions, WhatAnObserverDoesAboutADeletionIsSent) {
    struct Replacer : Slot::Config::Notifiee {
        void onSlotConfig(Zym::Name name) override {
            // The check of the name keeps the callback for "spare" from creating it again. Only
            // that creation is sent, not the deletion that the peer has caused, and the end leaves
            // the spare in place.
            if (name == "slot")
                notifier()->slotConfigIs("spare");
        }
    };
    auto const replacer = observe<Replacer>(slots);
    apply(marker(slots, 262, begins));
    EXPECT_THAT(answerTo(marker(slots, 262, ends)), ElementsAre(262));
    EXPECT_EQ(slots->slotConfig().size(), 1U);
    EXPECT_TRUE(slots->slotConfig("spare"));
}

TEST_F(InputTransactions, AMarkedChildIsSilentOnlyUntilItLeavesItsParent) {
    // This reference keeps the tray in use after it leaves its collection. While it is marked its
    // changes are not sent; once it has left they must be, or the peer would miss them.
    slots->defaultFanTrayIs(tray);
    apply(marker(slots, 258, begins));
    tray->fanOutOfDateInSystemIs(true);
    EXPECT_THAT(sent(), IsEmpty());

    apply(record(slots, -258, "tray"));
    apply(marker(slots, 258, ends));
    tray->fanSupportedInSystemIs(false);
    EXPECT_THAT(sent(), ElementsAre(260));
}

} // namespace
} // namespace Input
