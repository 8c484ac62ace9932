// What a flow owes, and how it is sent when the stream fills or an id is missing.

#include "OutputFixture.h"
#include "support/Allocations.h"
#include "support/Dump.h"

#include <ZymModel/AttrLog/Flush.h>

namespace OutputTest {
namespace {

using testing::UnorderedElementsAreArray;
using Zym::NboAttrLog::FlowOut;

// An id above those of the attributes, so a flow that starts here owes none of them.
constexpr Zym::AttributeId nothing = 0x7fffffff;

class Flow : public testing::Test, protected Sender {
protected:
    // The limit leaves room for a single record at a time, so a flush stops early and the tests
    // can see where it resumes.
    Flow() : Sender(oneRecord) {}

    /// Has the adapter of `entity` owe the attributes from `start` on.
    template <class E>
    auto owing(Ptr<E> const& entity, Zym::AttributeId start) {
        demuxer->createFlowOut(adapter(entity), {}, false, start);
        return adapter(entity);
    }
};

class RoomyFlow : public testing::Test, protected Sender {};

template <class E>
auto newFlow(Ptr<E> const& entity, Zym::AttributeId start) {
    auto const out = make<Out>(nullptr);
    auto const flow = entity->zymNboAttrLogSaIs({}, 1, out, nullptr)->flowOutIs(out, {}, {}, start);
    return Zym::narrow<typename E::ZymNboAttrLogSa::FlowOut>(flow);
}

TEST(FlowState, OwesTheAttributesFromItsStartOn) {
    auto const word0 = [](auto const& flow) { return flow->zymDirtyBitSet0().value(); };
    auto const word1 = [](auto const& flow) { return flow->zymDirtyBitSet1().value(); };
    auto const tray = make<Fan::SupportedFanTray>("t");
    // Here attribute 258 has bit 1, and so on up to 261 with bit 4. A set bit means owed for a
    // single attribute, but already synced for the collection 259. A start of 0 gives 0x1a, with
    // bit 2 clear because 259 is owed; a start of 260 gives 0x1c, as 258 is passed and 259 counts
    // as synced.
    EXPECT_EQ(word0(newFlow(tray, 0)), 0x1aU);
    EXPECT_EQ(word0(newFlow(tray, 259)), 0x18U);
    EXPECT_EQ(word0(newFlow(tray, 260)), 0x1cU);
    EXPECT_EQ(word0(newFlow(tray, -1)), 0x04U);
    EXPECT_EQ(word0(newFlow(make<Fan::Config>("c"), nothing)), 0x36U);
    EXPECT_EQ(word1(newFlow(make<Fan::SlotConfig>("s"), 391)), 0x1fb0U);
    EXPECT_EQ(word0(newFlow(makeController(), 390)), 0x02U);
    EXPECT_EQ(word1(newFlow(makeController(), 390)), 0x19U);
    EXPECT_EQ(word0(newFlow(loneFan(), 0)), 0U) << "the announcement carries configGroupId";

    EXPECT_TRUE(newFlow(tray, 261)->hasDirtyAttributes());
    EXPECT_FALSE(newFlow(tray, 262)->hasDirtyAttributes());
    EXPECT_TRUE(newFlow(loneFan(), 269)->hasDirtyAttributes());

    auto const derived = newFlow(makeController(), nothing);
    EXPECT_FALSE(derived->hasDirtyAttributes());
    // Clearing the synced bit is enough to owe a whole collection, even when no attribute bit is
    // set.
    derived->zymDirtyBitSet0().zymFanConfigHasSyncedIs(false);
    EXPECT_TRUE(derived->hasDirtyAttributes());
}

TEST(FlowState, AKeyIsOwedWhateverItsFlag) {
    auto const flow = newFlow(make<Fan::Status>("s"), nothing);
    flow->zymIsSlotStatusDirtyIs("a", true);
    // Presence in the map is what counts, so passing false does not withdraw the key; it has to be
    // deleted. Deleting by key answers false for a present key as for an absent one, while
    // deleting through the iterator answers true.
    flow->zymIsSlotStatusDirtyIs("a", false);
    EXPECT_TRUE(flow->hasDirtyAttributes());
    EXPECT_FALSE(flow->zymIsSlotStatusDirtyDel("a"));
    EXPECT_FALSE(flow->hasDirtyAttributes());

    flow->zymIsSlotStatusDirtyIs("b", true);
    EXPECT_FALSE(flow->zymIsSlotStatusDirtyDel("absent"));
    auto at = flow->zymIsSlotStatusDirty().begin();
    EXPECT_TRUE(flow->zymIsSlotStatusDirtyDel(at));
    EXPECT_FALSE(flow->hasDirtyAttributes());
}

TEST_F(Flow, ChangesWithoutRoomAreSentLaterWithTheirLastValues) {
    auto const fan = synced(loneFan({1}));
    stall();
    fan->expectedFanRpmRangeIs(range(2, 10));
    fan->expectedFanRpmRangeIs(range(2, 20));
    fan->expectedFanRpmRangeDel(1);
    fan->configGroupIdIs(Controller::FanConfigGroupId(3)); // Lies before where the flow starts.
    fan->configGroupIdIs(Controller::FanConfigGroupId(4));
    EXPECT_EQ(adapter(fan)->flowOut()->attrId(), 269);
    EXPECT_FALSE(adapter(fan)->hasFlag(Flag::flowControlled));
    unstall();

    // The last values alone are sent: range 10 and group 3 do not appear, and the removal of key 1
    // goes out as -269.
    EXPECT_EQ(drained(), (Records{rangeRecord(id(fan), 2, 20), record(id(fan), -269, bytesOf(1_u8)),
                                  record(id(fan), 260, bytesOf(4_u8))}));
    EXPECT_FALSE(adapter(fan)->flowOut());
    EXPECT_TRUE(adapter(fan)->hasFlag(Flag::flowControlled));
}

TEST_F(Flow, AChangeThatFindsRoomSettlesWhatWasOwedOfIt) {
    auto const fan = synced(loneFan());
    stall();
    fan->configGroupIdIs(Controller::FanConfigGroupId(3));
    fan->expectedFanRpmRangeIs(range(2, 10));
    unstall();
    // There is room now, but the flow has not had its turn. Writing directly also has to settle
    // the debt, or draining would send the attribute a second time.
    fan->configGroupIdIs(Controller::FanConfigGroupId(4));
    EXPECT_EQ(written(), Records{record(id(fan), 260, bytesOf(4_u8))});
    fan->expectedFanRpmRangeIs(range(2, 20));
    EXPECT_EQ(written(), Records{rangeRecord(id(fan), 2, 20)});
    EXPECT_THAT(drained(), IsEmpty());
}

TEST_F(Flow, TheFlushAnswersWhereToGoOn) {
    auto const slot = synced(make<Fan::SlotConfig>("s"));
    auto const sa = owing(slot, 0);
    std::vector<Zym::AttributeId> answers;
    // Each call sends what fits from the given id on and answers the id to continue with, or 0
    // when nothing is left. The first call sends 258 and answers 259. Taking the written records
    // makes room for the next call, and the bound of 50 ends the loop should a flush stop
    // advancing.
    for (auto at = sa->handleAttrFlowOut(0); at != 0 && answers.size() < 50;) {
        answers.push_back(at);
        written();
        at = sa->handleAttrFlowOut(at);
    }
    EXPECT_EQ(answers, (std::vector{259, 260, 261, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395,
                                    396, 397, 398}));
    EXPECT_FALSE(sa->flowOut()->hasDirtyAttributes());
    EXPECT_FALSE(sa->hasFlag(Flag::inFlush));
}

TEST_F(Flow, ACollectionThatTakesTheLastRoomEndsTheFlushUnlessMoreIsOwed) {
    auto const chip = synced(make<Controller::SmbusControllerStatus>("s", nullptr));
    auto const sa = owing(chip, nothing);
    for (bool const more : {false, true}) {
        sa->flowOut()->zymIsGpioDirtyIs(Hardware::Gpio::PinId(1), true);
        sa->flowOut()->zymDirtyBitSet0().zymIsResetCountDirtyIs(more);
        // The record fills the stream, yet with nothing else owed the answer is 0 and no further
        // call is needed. With resetCount, which is 261, owed as well, the answer is the next
        // logged id, 260. The pin was never added, so its key goes out as a removal.
        EXPECT_EQ(sa->handleAttrFlowOut(259), more ? 260 : 0);
        EXPECT_EQ(written(), Records{record(id(chip), -259, bytesOf(1_u8))});
    }
}

TEST_F(Flow, AFlushFromAnIdThatIsNotLoggedSendsOnlyTheAborts) {
    auto const fan = synced(loneFan({1}));
    EXPECT_EQ(adapter(fan)->handleAttrFlowOut(269), 0) << "there is no flow";
    auto const sa = owing(fan, 0);
    // 265 lies between the logged ids of a fan and 270 behind them, so neither call sends an
    // attribute. The pending abort still goes out, and just once, as the single marker shows.
    sa->flowOut()->pendingAbortIs(269);
    EXPECT_EQ(sa->handleAttrFlowOut(265), 0);
    EXPECT_EQ(sa->handleAttrFlowOut(270), 0);
    EXPECT_EQ(written(), Records{markerOf(id(fan), 269, aborts)});
}

TEST_F(Flow, AMemberIsStillSentWhenTheBeginMarkerTookTheLastRoom) {
    auto const fan = synced(loneFan({0, 2}));
    auto const sa = owing(fan, 0);
    auto const e = id(fan);
    EXPECT_EQ(sa->handleAttrFlowOut(269), 269);
    EXPECT_EQ(written(), Records{markerOf(e, 269, begins)});
    EXPECT_EQ(sa->handleAttrFlowOut(269), 269);
    EXPECT_EQ(written(), Records{rangeRecord(e, 0)});
    // The end marker is written along with the last member even though that member already took
    // the room, so the transfer needs no further call just to be closed.
    EXPECT_EQ(sa->handleAttrFlowOut(269), 0);
    EXPECT_EQ(written(), (Records{rangeRecord(e, 2), markerOf(e, 269, ends)}));
}

TEST_F(Flow, ATransferGoesOnAtTheSuccessorOfABookmarkedMemberThatHasGone) {
    // The order of insertion, 0, 2, 1, 3, is also the order of transfer. With 0 sent, the bookmark
    // is at 2; once 2 is deleted, the transfer has to continue with 1, the next in that order, and
    // not with 3, the next higher key.
    auto const fan = synced(loneFan({0, 2, 1, 3}));
    auto const e = id(fan);
    adapter(fan)->doThis();
    turn();
    ASSERT_EQ(turn(), Records{rangeRecord(e, 0)});
    fan->expectedFanRpmRangeDel(2);
    EXPECT_EQ(drained(), (Records{record(e, -269, bytesOf(2_u8)), rangeRecord(e, 1),
                                  rangeRecord(e, 3), markerOf(e, 269, ends)}));
}

TEST_F(Flow, AMemberThatChangesBehindTheBookmarkFollowsTheTransfer) {
    auto const fan = synced(loneFan({0, 2}));
    auto const e = id(fan);
    adapter(fan)->doThis();
    turn();
    turn();
    stall();
    // Member 0 has already been sent, so its new value must follow after the end marker. Member 2
    // has not, so the running transfer picks up the 7 and nothing is sent twice.
    fan->expectedFanRpmRangeIs(range(0, 7));
    fan->expectedFanRpmRangeIs(range(2, 7));
    unstall();
    EXPECT_EQ(drained(),
              (Records{rangeRecord(e, 2, 7), markerOf(e, 269, ends), rangeRecord(e, 0, 7)}));
}

TEST_F(Flow, ATransferThatIsStartedOverIsAbortedFirst) {
    auto const fan = synced(loneFan({0, 2}));
    auto const e = id(fan);
    adapter(fan)->doThis();
    turn();
    turn();
    adapter(fan)->doThis();
    // The second restart finds nothing more to abort, so a single abort marker precedes the new
    // begin.
    adapter(fan)->doThis();
    EXPECT_EQ(drained(), (Records{markerOf(e, 269, aborts), markerOf(e, 269, begins),
                                  rangeRecord(e, 0), rangeRecord(e, 2), markerOf(e, 269, ends)}));
}

TEST_F(Flow, ABookmarkDoesNotStopAFlowThatHasTurnedToDirtyKeysOnly) {
    auto const chip = make<Controller::SmbusControllerStatus>("s", nullptr);
    chip->gpioIs("pin", Hardware::Gpio::PinId(1), 1);
    chip->resetCountIs(7);
    demuxer->publish(chip);
    written();
    ASSERT_EQ(turn(), Records{markerOf(id(chip), 259, begins)});
    ASSERT_TRUE(adapter(chip)->flowOut()->isInterrupted());

    // From here on the flow owes just its dirty parts. If the bookmark at 259 still held it back,
    // it would not reach resetCount at 261 and the flow would not end.
    adapter(chip)->flowOut()->zymDataBitsIs(FlowOut::dirtyKeysOnly);
    EXPECT_THAT(drained(), testing::Contains(fixedRecord(id(chip), 261, bytesOf(7U))));
    EXPECT_EQ(demuxer->flowOuts(), 0U);
}

TEST_F(Flow, FreeResyncStateDropsOnlyTheBookmarkOfTheCurrentAttribute) {
    auto const fan = synced(loneFan({0, 2}));
    auto const sa = owing(fan, 0);
    auto const flow = sa->flowOut();
    sa->handleAttrFlowOut(269);
    // The bookmark belongs to 269, so with the flow placed at 260 the call must leave it alone.
    flow->attrIdIs(260);
    sa->freeResyncState(flow);
    EXPECT_TRUE(flow->isInterrupted());
    flow->attrIdIs(269);
    sa->freeResyncState(flow);
    EXPECT_FALSE(flow->isInterrupted());
}

TEST_F(RoomyFlow, ACollectionIsBracketedOnlyOnAFlowThatOwesItWhole) {
    auto const fan = synced(loneFan({0, 2}));
    auto const sa = adapter(fan);
    auto const e = id(fan);
    EXPECT_TRUE(sa->zymHandleExpectedFanRpmRangeSerializeColl());
    EXPECT_EQ(written(), (Records{rangeRecord(e, 0), rangeRecord(e, 2)}));

    sa->doThis(); // The flow is not at the collection yet, so the transfer is not closed.
    EXPECT_TRUE(sa->zymHandleExpectedFanRpmRangeSerializeColl());
    EXPECT_EQ(written(), (Records{markerOf(e, 269, begins), rangeRecord(e, 0), rangeRecord(e, 2)}));

    // The transfer is still open at this point, so the end marker has to come before the record of
    // the dirty key 2.
    sa->flowOut()->zymDataBitsIs(FlowOut::dirtyKeysOnly);
    sa->flowOut()->zymIsExpectedFanRpmRangeDirtyIs(2, true);
    EXPECT_EQ(drained(), (Records{markerOf(e, 269, ends), rangeRecord(e, 2)}));
}

TEST_F(RoomyFlow, AnAttributeThatLeftABookmarkFinishesBeforeTheNextStarts) {
    using Zym::AttrLog::Sa;
    auto const tray = synced(make<Fan::SupportedFanTray>("t"));
    adapter(tray)->doThis();
    Zym::AttrLog::FlushStep const steps[] = {
        {258, true,
         [](Sa& sa) {
             // The value iterator left here marks the string as unfinished. The flush must then
             // answer 258 and not run the step for 259, even though there is room for it.
             sa.flowOut()->valueIterIs(258, Zym::String8::IteratorConst(Zym::String8("rest")));
             return false; // Although the stream has room.
         }},
        {259, true, &Zym::AttrLog::sendOwed<Fan::SupportedFanTray::Schema::Fan>}};
    EXPECT_EQ(Zym::AttrLog::flushFrom(*adapter(tray), steps, 258), 258);
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(RoomyFlow, AReferenceWaitsUntilItsTreeIsOnTheLink) {
    auto const other = make<Fan::Config>("other");
    auto const tray = other->supportedFanTrayIs("tray");
    auto const root = synced(make<Fan::Config>("root"));
    // The tray belongs to a tree that is not published, so it has no id on this link for a record
    // to carry. Both references therefore stay owed.
    root->defaultFanTrayIs(tray);
    root->fanIdToFanTrayIs(4, tray);
    EXPECT_TRUE(adapter(root)->flowOut()->isBlocked());
    EXPECT_THAT(drained(), IsEmpty());
    // The flush answers the id at which it is blocked. A blocked flow does not count as work, so
    // draining ends instead of spinning until the other tree is published and provides the id.
    EXPECT_EQ(adapter(root)->handleAttrFlowOut(0), 259);
    EXPECT_EQ(adapter(root)->handleAttrFlowOut(260), 260);
    EXPECT_FALSE(demuxer->hasWork());

    demuxer->publish(other);
    auto const records = drained();
    EXPECT_EQ(about(records, id(root), 260), Records{record(id(root), 260, bytesOf(id(tray)))});
    EXPECT_EQ(about(records, id(root), 259),
              Records{record(id(root), 259, bytesOf(4_u8, id(tray)))});
    EXPECT_EQ(demuxer->flowOuts(), 0U);
}

TEST_F(RoomyFlow, ATransferStaysOpenAtAChildWhoseArgumentHasNoIdYet) {
    auto const config = make<Fan::Config>("config");
    auto const slot = config->slotConfigIs("slot");
    auto const root = make<Fan::Status>("status");
    auto const child = root->slotStatusIs("slot", slot);
    demuxer->publish(root);
    written();
    child->stateIs(Fan::SlotStatus::present);
    // The announcement of the child carries the id of its slot, which does not exist until config
    // is published. The transfer therefore waits open at that child; an end marker now would claim
    // that the collection is complete without it.
    EXPECT_EQ(drained(), Records{markerOf(id(root), 258, begins)});
    child->stateIs(Fan::SlotStatus::notPresent);
    EXPECT_THAT(drained(), IsEmpty()) << "the peer has not heard of the child";

    demuxer->publish(config);
    auto const records = drained();
    EXPECT_EQ(about(records, id(root), 258),
              (Records{announcementOf(id(root), 258, bytesOf("slot", id(slot)), id(child)),
                       markerOf(id(root), 258, ends)}));
    EXPECT_EQ(about(records, id(child), 387), Records{record(id(child), 387, bytesOf(1U))});
}

TEST_F(RoomyFlow, AnIdThatIsBeingReleasedIsNotUsedAsAParent) {
    auto const slot = synced(make<Fan::SlotConfig>("s"));
    auto const root = synced(make<Controller::Config>("c"));
    // A plain pointer adds no reference, so after the deletion the link's hold is what keeps the
    // chip alive. Its id still exists but is being given up, so neither the new pin below it nor
    // the slot's reference to that pin may be sent.
    auto* const chip = root->fanControllerIs("chip", "m", nullptr, Fru::GenerationId(1)).get();
    root->fanControllerDel("chip"); // The link holds it until the peer answers.
    drained();
    slot->ecbFanOnConfigIs(addPin(*chip, 1));
    EXPECT_THAT(drained(), IsEmpty());
}

TEST_F(RoomyFlow, AnIdThatIsBeingReleasedIsNotAnnounced) {
    auto const chip = synced(makeController());
    auto* const fan = addFan(*chip, 1).get();
    chip->fanConfigDel(Controller::FanId(1)); // The link holds it until the peer answers.
    drained();
    // The writer is called directly with the removed fan, because the collection no longer leads
    // to it.
    adapter(chip)->zymHandleFanConfigSerializeSing(Controller::FanId(1), fan);
    EXPECT_THAT(written(), IsEmpty());
}

/// Whether `pieces` are the whole of `text`, each continuing the one before it.
testing::AssertionResult spell(Records const& pieces, std::string const& text) {
    std::uint32_t offset = 0;
    for (auto const& piece : pieces) {
        // Eight bytes of each payload are not text. For a text of 10 bytes in pieces of 6 and 4,
        // the first has offset 0 with 4 following, the second offset 6 with 0 following.
        auto const part = text.substr(offset, piece.payload.size() - 8);
        auto const following = static_cast<std::uint32_t>(text.size() - offset - part.size());
        if (piece != pieceOf(piece.to, piece.attribute, part, offset, following) ||
            framed(piece).size() > Out::maxMessageSize())
            return testing::AssertionFailure() << "at " << offset << " came " << piece;
        offset += static_cast<std::uint32_t>(part.size());
    }
    // Comparing the lengths catches a missing tail, which the checks on each piece cannot see.
    return testing::AssertionResult(offset == text.size()) << offset << " bytes came";
}

std::string longText(unsigned seed) {
    std::string text;
    // Runs of consecutive numbers have no fixed period, so a lost or swapped piece shows, and the
    // same seed rebuilds the text for comparison.
    while (text.size() < 100'000)
        text += std::to_string(seed++);
    return text;
}

TEST_F(Flow, LongStringsOfOneEntityGoOneAfterTheOther) {
    auto const slot = synced(make<Fan::SlotStatus>("s", nullptr));
    slot->prefdlIs(longText(1));
    slot->compressedFdlIs(longText(2));
    slot->confirmStrIs(longText(3));
    auto const records = drained();
    EXPECT_TRUE(spell(about(records, id(slot), 262), longText(1)));
    EXPECT_TRUE(spell(about(records, id(slot), 260), longText(2)));
    EXPECT_TRUE(spell(about(records, id(slot), 267), longText(3)));
}

TEST_F(Flow, AStringThatChangesWhileItIsSentStartsAfresh) {
    auto const tray = synced(make<Fan::SupportedFanTray>("t"));
    for (auto const& next : {longText(2), std::string("short")}) {
        tray->modelNameIs(longText(1));
        // One piece written at once and one more from a turn make sure that the string is under
        // way when it changes.
        ASSERT_EQ(written().size(), 1U);
        ASSERT_EQ(turn().size(), 1U);
        tray->modelNameIs(next);

        auto const records = drained();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front(), markerOf(id(tray), 258, aborts));
        EXPECT_TRUE(spell({records.begin() + 1, records.end()}, next));
    }
}

TEST_F(Flow, ASilencedFlushKeepsAnOwedStringLikeAnyOtherAttribute) {
    for (auto const flag : {Flag::muted, Flag::resyncMarked}) {
        SCOPED_TRACE(flag);
        auto const tray = synced(make<Fan::SupportedFanTray>(Zym::Name(std::to_string(flag))));
        stall();
        tray->fanOutOfDateInSystemIs(true);
        tray->modelNameIs("model");
        unstall();
        {
            // The scope ends before draining, and what the silenced flush passed over must still
            // be owed then. A flush that settled the string without sending it would lose it.
            Zym::FlagScope const silenced(*adapter(tray), flag);
            adapter(tray)->handleAttrFlowOut(0);
        }
        EXPECT_THAT(written(), IsEmpty());
        EXPECT_THAT(drained(), testing::IsSupersetOf({pieceOf(id(tray), 258, "model"),
                                                      fixedRecord(id(tray), 261, bytesOf(1_u8))}));
    }
}

TEST(FlowOfATree, EverythingArrivesWhateverTheSizeOfTheBuffer) {
    for (std::size_t const softLimit : {oneRecord, std::size_t{100}, Out::defaultSoftLimit}) {
        SCOPED_TRACE(softLimit);
        Trees const sent;
        Trees const received;
        sent.populate(1);
        sent.populate(2);
        Sender sender(softLimit);
        auto const peer = make<Demuxer>(Zym::NboAttrLog::Side::second);
        for (auto const& root : received.roots())
            peer->mirror(root);
        for (auto const& root : sent.roots())
            sender.demuxer->publish(root);
        for (auto const& record : sender.drained()) {
            auto const text = unframed(record);
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            peer->apply(bytes);
        }

        EXPECT_EQ(Dump::of(received.roots()), Dump::of(sent.roots()));
        EXPECT_EQ(sender.demuxer->flowOuts(), 0U);
        EXPECT_EQ(peer->failures(), 0U);
        peer->close();
    }
}

TEST_F(RoomyFlow, AScalarThatIsWrittenAtOnceAllocatesNothing) {
    auto const chip = synced(make<Controller::SmbusControllerStatus>("s", nullptr));
    auto const before = allocations();
    for (unsigned count = 1; count <= 10'000; ++count) {
        chip->resetCountIs(count);
        // Taking the bytes off after each record keeps the stream from filling up, which would
        // call for a flow and so for an allocation.
        out->sent(out->pending().size());
    }
    EXPECT_EQ(allocations(), before);
    // Rules out that nothing was allocated merely because nothing was written.
    EXPECT_GT(out->recordsWritten(), 10'000U);
}

TEST_F(Flow, AStalledPeerCostsNoMoreForMoreChanges) {
    auto const root = synced(make<Fan::Config>("c"));
    auto const fan = synced(loneFan());
    auto const tray = synced(make<Fan::SupportedFanTray>("t"));
    auto const change = [&](unsigned round) {
        fan->expectedFanRpmRangeIs(range(round % 4, round));
        tray->modelNameIs(std::to_string(round));
        tray->fanOutOfDateInSystemIs(round % 2 != 0);
        root->slotConfigIs("slot")->readyIs(true);
        root->slotConfigDel("slot");
        demuxer->drain();
    };
    stall();
    unsigned round = 0;
    // Four rounds let each key from 0 to 3 be owed once, so that what the debt needs exists before
    // the objects are counted. The 996 rounds that follow may not add to them.
    while (round < 4)
        change(round++);
    auto const objects = Zym::VFPtrInterface::liveObjects();
    while (round < 1000)
        change(round++);
    EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), objects);
    unstall();

    // Rounds 996 to 999 leave their values on keys 0 to 3, and 999 is odd, which gives 1 for 261.
    // The slot, added and removed in each round, leaves just its removal.
    EXPECT_THAT(drained(), UnorderedElementsAreArray({
                               rangeRecord(id(fan), 0, 996),
                               rangeRecord(id(fan), 1, 997),
                               rangeRecord(id(fan), 2, 998),
                               rangeRecord(id(fan), 3, 999),
                               markerOf(id(tray), 258, aborts),
                               pieceOf(id(tray), 258, "999"),
                               fixedRecord(id(tray), 261, bytesOf(1_u8)),
                               record(id(root), -262, bytesOf("slot")),
                           }));
}

} // namespace
} // namespace OutputTest
