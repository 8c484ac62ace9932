// What two ends agree on: ids, their release, access, size limits and the end of the link.

#include "InputFixture.h"
#include "support/MemoryPipe.h"

namespace Input {
namespace {

using Zym::NboAttrLog::Link;
using Zym::NboAttrLog::maxRecordSize;

// Joins two links in memory, the first publishing `here` and the second mirroring into `there`.
// Failures that either end reports collect in one list, which must be empty when a test ends, so a
// test that provokes failures has to take them. The pair can be replaced while the trees stay.
class InputLink : public testing::Test {
protected:
    // Calling this again destroys the old pair and joins the same trees anew. The handlers are set
    // before the first publish, so that failures of the opening exchange are caught as well.
    void connect(Zym::Zym_BitSet publisherBits = {}, Zym::Zym_BitSet mirrorBits = {}) {
        pair.emplace();
        for (auto* const link : {&pair->first, &pair->second})
            link->failureHandlerIs(
                [this](auto const& f) { failures.emplace_back(f.reason.view()); });
        pair->first.publish(here, publisherBits);
        pair->second.mirror(there, mirrorBits);
        settle();
    }
    // Expects both ends to be open afterwards; tests in which a link closes therefore call settle
    // on the pair itself.
    void settle() {
        ASSERT_TRUE(pair->settle());
        EXPECT_TRUE(pair->first.isOpen()) << pair->first.error();
        EXPECT_TRUE(pair->second.isOpen()) << pair->second.error();
    }
    void TearDown() override { EXPECT_THAT(failures, IsEmpty()); }

    std::vector<std::string> takeFailures() { return std::exchange(failures, {}); }
    static EntityId idOn(Link& link, Ptr<Zym::Entity> const& entity) {
        return link.demuxer()->idFor(*entity);
    }
    /// Puts a record on the wire to the second end, as if the first had sent it.
    void inject(EntityId to, AttributeId attribute, Payload const& payload) {
        inject(Support::framed({to, attribute, payload}));
    }
    // The bytes go behind whatever is already in the pipe and need not form a whole record, which
    // is how broken framing is made.
    void inject(Payload const& raw) {
        pair->toSecond->bytes.insert(pair->toSecond->bytes.end(), raw.begin(), raw.end());
    }

    std::vector<std::string> failures;
    Ptr<Slot::Config> const here = Slot::configFactory("slots");
    Ptr<Slot::Config> const there = Slot::configFactory("slots");
    // Declared last and so destroyed first: the links go while the trees and the list that their
    // handlers write to still exist.
    std::optional<Support::LinkPair> pair;
};

TEST_F(InputLink, EachEndDrawsIdsFromItsOwnHalfAndNeverTwice) {
    connect();
    auto const first = idOn(pair->first, here->slotConfigIs("a"));
    EXPECT_FALSE(first.isOfSecondHalf());
    EXPECT_TRUE(idOn(pair->second, there->slotConfigIs("b")).isOfSecondHalf());
    here->slotConfigDel("a");
    settle();
    EXPECT_NE(idOn(pair->first, here->slotConfigIs("a")), first);
}

TEST_F(InputLink, AnEntityLivesAtBothEndsUntilItsReleaseIsAnswered) {
    connect();
    auto const objects = Zym::VFPtrInterface::liveObjects();
    struct Mourner : Slot::SupportedFanTray::Notifiee {
        void onZeroReferences() override { ++deaths; }
        int deaths = 0;
    };
    {
        here->defaultFanTrayIs(make<Slot::SupportedFanTray>("loose"));
        settle();
        auto const original = observe<Mourner>(here->defaultFanTray());
        auto const copy = observe<Mourner>(there->defaultFanTray());
        // Weak observers see the deaths without keeping the trays alive.
        original->isWeakReferenceIs(true);
        copy->isWeakReferenceIs(true);

        // The second end first sends the null reference. The first end then drops its own and asks
        // for the release, but both trays still live. The copy dies when the second end reads that
        // request, and only its answer frees the original. Until then a record under way could
        // still name the id.
        there->defaultFanTrayIs(nullptr);
        pair->second.pump();
        pair->first.pump();
        EXPECT_EQ(copy->deaths + original->deaths, 0);
        pair->second.pump();
        EXPECT_EQ(copy->deaths, 1);
        EXPECT_EQ(original->deaths, 0);
        settle();
        EXPECT_EQ(original->deaths, 1);
    }
    EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), objects);
}

TEST_F(InputLink, AReferenceThatCrossesAReleaseKeepsTheEntity) {
    // A plain pointer, compared only for identity; an owning one would itself keep the tray alive.
    auto const* const original = here->supportedFanTrayIs("tray").get();
    connect();
    auto const copy = there->supportedFanTray("tray");
    here->supportedFanTrayDel("tray");
    there->defaultFanTrayIs(copy);
    // Sends the release before the first end has seen the new reference, so that the two cross on
    // the way.
    pair->first.pump();
    settle();
    ASSERT_EQ(here->defaultFanTray().get(), original);

    here->defaultFanTray()->modelNameIs("still mirrored");
    settle();
    EXPECT_EQ(copy->modelName(), "still mirrored");

    here->defaultFanTrayIs(nullptr);
    settle();
    // Only the root is left at each end: the tray that was kept is released in the ordinary way
    // once its last reference goes.
    EXPECT_EQ(pair->first.demuxer()->reactors(), 1U);
    EXPECT_EQ(pair->second.demuxer()->reactors(), 1U);
}

TEST_F(InputLink, AnEntityThatOutlivesItsIdIsMadeKnownAgainWithItsState) {
    here->supportedFanTrayIs("tray")->modelNameIs("model");
    connect();
    auto const copy = there->supportedFanTray("tray");
    here->supportedFanTrayDel("tray");
    settle();

    // The id is gone by now, and here `copy` alone keeps the tray. The second end has to announce
    // it under a new id and send its attributes, because the first end has no tray left to refer
    // to.
    there->defaultFanTrayIs(copy);
    settle();
    ASSERT_TRUE(here->defaultFanTray());
    EXPECT_EQ(here->defaultFanTray()->modelName(), "model");
}

TEST_F(InputLink, AReferenceWaitsUntilItsTreeIsOnTheLink) {
    auto const catalogue = Slot::configFactory("catalogue");
    here->defaultFanTrayIs(catalogue->supportedFanTrayIs("tray"));
    connect();
    EXPECT_FALSE(there->defaultFanTray());
    // The reference held back must not count as pending output, or the link would keep asking to
    // write with nothing to send.
    EXPECT_FALSE(pair->first.wantsToWrite());

    pair->first.publish(catalogue);
    settle();
    ASSERT_TRUE(there->defaultFanTray());
    EXPECT_EQ(there->defaultFanTray()->fullName(), here->defaultFanTray()->fullName());
}

TEST_F(InputLink, MirrorTakesOnlyTheRootOfItsTypeAndName) {
    pair.emplace();
    std::vector<Ptr<Zym::Entity>> created;
    pair->second.creationHandlerIs([&](auto const& entity) { created.push_back(entity); });
    auto const otherName = Slot::configFactory("other");
    auto const otherType = Controller::configFactory("slots");
    pair->second.mirror(there);
    pair->first.publish(otherName);
    pair->first.publish(otherType);
    pair->first.publish(here);
    settle();
    // The tree of another name and the one of another type are created afresh; only the third root
    // binds to `there`, which then has the same id at both ends.
    EXPECT_EQ(created.size(), 2U);
    EXPECT_EQ(idOn(pair->second, there), idOn(pair->first, here));
}

TEST_F(InputLink, AReadOnlyPeerChangesNothing) {
    auto const slot = here->slotConfigIs("slot");
    connect(Flag::readOnlyProxy);
    auto const version = here->version();
    there->slotConfig("slot")->readyIs(true);
    there->slotConfigDel("slot");
    there->defaultFanTrayIs(make<Slot::SupportedFanTray>("loose"));
    settle();

    EXPECT_THAT(takeFailures(),
                testing::AllOf(testing::SizeIs(4), testing::Each(HasSubstr("readonly proxy"))));
    EXPECT_FALSE(slot->ready());
    EXPECT_EQ(here->version(), version);
    // These are the root and the slot; the refused tray has got no adapter.
    EXPECT_EQ(pair->first.demuxer()->reactors(), 2U);
}

TEST_F(InputLink, AReadOnlyEndFollowsThePeerAndReportsItsOwnChanges) {
    connect({}, Flag::readOnly);
    auto const slot = here->slotConfigIs("slot");
    slot->diagsModeIs(true);
    settle();
    EXPECT_TRUE(there->slotConfig("slot")->diagsMode());

    there->slotConfig("slot")->readyIs(true);
    settle();
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("read-only")));
    EXPECT_FALSE(slot->ready());
}

TEST_F(InputLink, TheSenderRefusesExactlyWhatThePeerWould) {
    connect();
    // The name of a member shares its record with a 4-byte length and an 8-byte id. At this length
    // the record is exactly maxRecordSize; one more character must fail at the sender, and the
    // link stays open.
    std::string const longest(maxRecordSize - Zym::NboAttrLog::headerSize - 4 - 8, 'n');
    here->slotConfigIs(Zym::Name(longest));
    settle();
    here->slotConfigIs(Zym::Name(longest + "n"));
    auto const tray = here->supportedFanTrayIs("tray");
    tray->modelNameIs(std::string(Zym::NboAttrLog::maxStreamedStringSize + 1, 'm'));
    tray->fanOutOfDateInSystemIs(true);
    settle();

    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("a record of"), HasSubstr("a string of")));
    EXPECT_EQ(there->slotConfig().size(), 1U);
    EXPECT_TRUE(there->supportedFanTray("tray")->fanOutOfDateInSystem());

    auto const root = Slot::configFactory(Zym::Name(longest));
    EXPECT_THROW(pair->first.publish(root), Zym::TooLargeException);
    settle();
}

TEST_F(InputLink, TheNextRecordIsFoundWhateverBecameOfTheLast) {
    connect();
    // With one byte per read, headers and payloads arrive in fragments and have to be put together
    // first.
    pair->toSecond->maxRead = 1;
    auto const root = idOn(pair->first, here);
    inject(root, -262, bytes(30U)); // The name would reach into the next record.
    inject(root, 260, bytes(nobody, "left unread"));
    here->slotConfigIs("slot");
    settle();
    EXPECT_THAT(takeFailures(), ElementsAre("the record ends too early"));
    EXPECT_TRUE(there->slotConfig("slot"));
}

TEST_F(InputLink, ADisagreementClosesTheLinkAndAReconnectRepairsTheTrees) {
    auto const slot = here->slotConfigIs("slot");
    auto const unused = EntityId::fromNumber(999, false);
    auto const toRoot = [&](AttributeId attribute, Payload const& payload) {
        inject(idOn(pair->first, here), attribute, payload);
    };
    for (auto const& [disagree, error] : std::vector<std::pair<std::function<void()>, char const*>>{
             {[&] { inject(bytes(21U)); }, "broken framing"},
             {[&] { inject(bytes(unsigned{maxRecordSize + 1})); }, "broken framing"},
             {[&] { inject(bytes(30U, U8{0})), pair->toSecond->ended = true; },
              "middle of a record"},
             {[&] { toRoot(260, bytes(unused)); }, "unknown entity id"},
             {[&] { toRoot(262, bytes("new", idOn(pair->first, slot))); }, "another one's id"},
             {[&] { toRoot(262, bytes("new", peerId(999))); }, "undrawn id"},
             {[&] {
                  // The temporary entity dies at once, and settling gets its release answered. The
                  // peer then uses an id that was drawn and given back, unlike the undrawn one
                  // above.
                  auto const released = idOn(pair->second, Slot::configFactory("let go"));
                  ASSERT_TRUE(pair->settle());
                  toRoot(262, bytes("new", released));
              },
              "released id"},
             {[&] { toRoot(262, bytes("new", nobody)); }, "invalid id"},
             {[&] { toRoot(262, bytes("new", theLink)); }, "invalid id"},
             {[&] { inject(theLink, AttrId::release, bytes(peerId(1), U64{0})); }, "not its own"},
             {[&] { inject(theLink, AttrId::gone, bytes(idOn(pair->first, slot))); }, "not made"},
         }) {
        SCOPED_TRACE(error);
        connect();
        // Each round leaves the two slots unequal, since its last change never arrives. Equality
        // here shows that the new connection has brought the current state over.
        EXPECT_EQ(there->slotConfig("slot")->ready(), slot->ready());
        disagree();
        slot->readyIs(!slot->ready());
        ASSERT_TRUE(pair->settle());

        EXPECT_FALSE(pair->second.isOpen());
        EXPECT_THAT(std::string(pair->second.error().view()), HasSubstr(error));
        EXPECT_EQ(there->slotConfig().size(), 1U);
        EXPECT_NE(there->slotConfig("slot")->ready(), slot->ready());
    }
}

TEST_F(InputLink, ClosingLeavesTheTreesAndNothingElse) {
    here->supportedFanTrayIs("tray");
    here->slotConfigIs("slot");
    connect();
    pair.reset();
    // Counted after a first connection, when `there` already has its copies of the tray and the
    // slot; otherwise these would look like leftovers of the link.
    auto const objects = Zym::VFPtrInterface::liveObjects();

    // With a release, a flow and a pending string under way.
    connect();
    here->defaultFanTrayIs(make<Slot::SupportedFanTray>("loose"));
    settle();
    inject(idOn(pair->first, here->supportedFanTray("tray")), 258, piece(0, "ab", 2));
    pair->second.pump();
    here->defaultFanTrayIs(nullptr);
    there->defaultFanTrayIs(nullptr);
    pair->first.demuxer()->reactor(idOn(pair->first, here))->doThis();
    pair.reset();

    EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), objects);
    EXPECT_EQ(there->slotConfig().size(), 1U);
    EXPECT_FALSE(there->slotConfig("slot")->notifiees().head());
}

TEST_F(InputLink, AnObserverMayCloseTheLinkThatItHearsFrom) {
    struct Closer : Slot::Config::Notifiee {
        // Closes the link while its record is still being applied. The record for "a" has taken
        // effect, the one for "b" must not be applied any more, and a close by choice leaves no
        // error text.
        void onSlotConfig(Zym::Name) override { link->close(); }
        Link* link = nullptr;
    };
    connect();
    auto const closer = observe<Closer>(there);
    closer->link = &pair->second;
    here->slotConfigIs("a");
    here->slotConfigIs("b");
    ASSERT_TRUE(pair->settle());
    EXPECT_FALSE(pair->second.isOpen());
    EXPECT_EQ(pair->second.error(), "");
    EXPECT_EQ(there->slotConfig().size(), 1U);
}

} // namespace
} // namespace Input
