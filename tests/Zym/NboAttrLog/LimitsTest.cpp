// What a hostile or silent peer can cost is bounded, and an honest one never meets a bound.

#include "Connection.h"
#include <support/Observer.h>

#include <limits>
#include <random>
#include <unordered_map>

namespace {

using namespace Support;
using namespace Zym::NboAttrLog;
using Support::Record;
using Zym::EntityId;

// Names the collection attribute in the records that the tests build by hand.
constexpr auto slotConfig = Fan::Config::Schema::SlotConfig::id;

Zym::Name slotName(std::size_t number) { return "slot" + std::to_string(number); }

/// The second end publishes `slots`. The test plays the first, and takes or leaves what is sent.
class Limits : public LeakChecked, protected Connection {
protected:
    // The root's id is taken after publishing, since the handmade records need it as their target.
    // What the link sends at first is then pumped out and dropped.
    void publish(Zym::Zym_BitSet bits = {}) {
        second.publish(slots, bits);
        root = idOn(second, slots);
        pumpAll();
    }
    // Dropping the output after each pump plays a peer that reads everything. The loop ends when
    // pump returns false.
    void pumpAll() {
        while (second.pump())
            toFirst->bytes.clear();
    }
    void stopReading() { toFirst->capacity = 0; }

    void expectClosedAt(char const* limit) {
        EXPECT_FALSE(second.isOpen());
        EXPECT_THAT(second.error().c_str(), HasSubstr(limit));
    }

    Ptr<Fan::Config> const slots = Fan::configFactory("slots");
    EntityId root;
};

// A limit near the largest size is a natural way to ask for none.
TEST_F(Limits, AnySoftLimitLeavesRoomForAStringWhileThereIsRoom) {
    constexpr auto most = std::numeric_limits<std::size_t>::max();
    // The last two limits are so close to the largest size that adding a reserve to them would
    // wrap around.
    for (std::size_t const limit : {std::size_t{1}, Out::defaultSoftLimit, most - 10, most}) {
        SCOPED_TRACE(limit);
        SharedSlots link(limit);
        ASSERT_TRUE(link.connect());
        link.here->supportedFanTrayIs("big")->modelNameIs(std::string(100'000, 'x'));
        auto const& out = *link.first.demuxer()->out();
        // Together these two checks say that the free space is either more than the reserve for a
        // string or exactly zero, never a little in between.
        EXPECT_EQ(out.hasSufficientBuffer(), out.freeBytes() > Out::stringReserve);
        EXPECT_EQ(out.freeBytes() == 0, !out.hasSufficientBuffer());
        ASSERT_TRUE(link.run());
        EXPECT_EQ(dump(link.there), dump(link.here));
    }
}

TEST_F(Limits, APeerThatAnswersNoReleasePinsOnlySoManyEntitiesAndMissesNothing) {
    SharedSlots link;
    ASSERT_TRUE(link.connect());
    // Only the first end is pumped, so no release is answered. The rounds reuse one key and come
    // to three times the cap, so the cap has to take effect on the way.
    for (std::size_t round = 0; round < 3 * maxUnansweredReleases; ++round) {
        link.here->slotConfigIs("slot");
        link.here->slotConfigDel("slot");
        link.first.pump();
    }
    link.here->slotConfigIs("last")->readyIs(true);
    // The root accounts for the one beyond the cap.
    EXPECT_LE(link.first.demuxer()->reactors(), maxUnansweredReleases + 1);
    // An end that waits for answers must not ask to be pumped, or an event loop would spin on it.
    EXPECT_FALSE(link.first.wantsToWrite());

    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
    // The root and the last slot remain; the releases have all been answered.
    EXPECT_EQ(link.first.demuxer()->reactors(), 2U);
}

TEST_F(Limits, WhatWasOwedWhileReleasesWereUnansweredIsNotOvertakenForEver) {
    SharedSlots link;
    ASSERT_TRUE(link.connect());
    auto const churn = [&](std::size_t count) {
        while (count-- != 0) {
            link.here->supportedFanTrayIs("tray");
            link.here->supportedFanTrayDel("tray");
        }
    };
    // Fills the link with unanswered releases until its output is held back. The tray set next
    // therefore has to wait its turn.
    for (; !link.first.demuxer()->out()->isHeldBack(); link.first.pump())
        churn(100);
    link.here->defaultFanTrayIs(make<Fan::SupportedFanTray>("owed"));

    // Behind each batch of answers comes a request, which makes more releases than they have ended.
    auto const observer = onSlotConfig(link.here, [&](auto const&) { churn(300); });
    // The second end reads at most 10,000 bytes, and then makes its request. With maxRead at zero,
    // the next pump can send that request without taking in more releases.
    for (std::size_t round = 0; round < 150; ++round) {
        link.first.pump();
        link.toSecond->maxRead = 10'000;
        link.second.pump();
        link.there->slotConfigIs(slotName(round));
        link.toSecond->maxRead = 0;
        link.second.pump();
    }
    EXPECT_TRUE(link.there->defaultFanTray());
}

TEST_F(Limits, APeerThatRepeatsAReleaseAndDoesNotReadIsClosed) {
    publish(Flag::readOnlyProxy);
    Record const release{theLink, Zym::AttrId::release,
                         bytesOf(EntityId::fromNumber(7, false), 0ULL)};
    // Both passes send the same number of releases, twice the cap. The first leaves the link open
    // because the output is read, so it is the lack of reading that closes it in the second.
    for (bool const reads : {true, false}) {
        EXPECT_TRUE(second.isOpen());
        if (!reads)
            stopReading();
        for (std::size_t count = 0; count < 2 * maxUnreadReleaseRecords; ++count)
            inject(release);
        pumpAll();
    }
    expectClosedAt("maxUnreadReleaseRecords");
}

TEST_F(Limits, APeerThatRepeatsAKeepAndDoesNotReadIsClosed) {
    publish(Flag::readOnlyProxy);
    // The id has to be taken while the slot is still a member, as the next line deletes it.
    Record const keep{theLink, Zym::AttrId::keep, bytesOf(idOn(second, slots->slotConfigIs("s")))};
    slots->slotConfigDel("s");
    stopReading();
    // One record goes in for each pump, so the count must build up across pumps and not just
    // within one.
    for (std::size_t count = 0; count < 2 * maxUnreadReleaseRecords; ++count) {
        second.pump();
        inject(keep);
    }
    expectClosedAt("maxUnreadReleaseRecords");
}

TEST_F(Limits, APumpLeavesTheMarkersBeyondItsShareToTheNext) {
    // Each marker walks all 4096 members, so a pump can afford maxMembersPerPump / 4096 of them.
    // That quotient is share.
    constexpr std::size_t members = 4096, share = maxMembersPerPump / members;
    for (std::size_t number = 0; number < members; ++number)
        slots->slotConfigIs(slotName(number));
    publish();
    // End markers that find nothing marked walk the members as begin markers do.
    for (auto const type : {ends, begins})
        for (std::size_t count = 0; count < 3 * share; ++count)
            inject(markerOf(root, slotConfig, type));
    // By now the begin markers have marked the members and no announcement has followed, so this
    // end marker deletes them all. It is number 6 * share + 1, just beyond what the six pumps
    // below get through.
    inject(markerOf(root, slotConfig, ends));
    toSecond->ended = true;

    for (int pump = 0; pump < 6; ++pump) {
        auto const reads = slots->accessCount();
        EXPECT_TRUE(second.pump());
        // A pump handles share markers, and each costs two counted accesses to slots.
        EXPECT_EQ(slots->accessCount() - reads, 2 * share);
        EXPECT_TRUE(second.wantsToWrite());
    }
    pumpAll();
    EXPECT_TRUE(slots->slotConfig().empty()) << "what came before the end of the connection";
    EXPECT_EQ(second.error(), "");
}

TEST_F(Limits, AProtectedEntityStaysSoInAWritableTreeThatIsBoundAgain) {
    auto const tray = slots->supportedFanTrayIs("tray");
    slots->defaultFanTrayIs(tray);
    second.mirror(Fan::configFactory("writable"));
    publish(Flag::readOnlyProxy);
    slots->supportedFanTrayDel("tray");

    // Each round binds the writable root under a new id, offers it the tray, tries to rename the
    // tray and gives the id back. The second round thus meets a root that was bound before.
    for (auto const id : {EntityId::fromNumber(1, false), EntityId::fromNumber(2, false)}) {
        inject(creationOf(bytesOf("Hardware::Fan::Config"), bytesOf("writable"), id));
        inject({id, Fan::Config::Schema::SupportedFanTray::id, bytesOf("tray", idOn(second, tray)),
                announcement});
        inject(
            pieceOf(idOn(second, tray), Fan::SupportedFanTray::Schema::ModelName::id, "changed"));
        inject({theLink, Zym::AttrId::release, bytesOf(id, ~0ULL)});
        pumpAll();
    }
    EXPECT_TRUE(tray->parent());
    EXPECT_EQ(tray->modelName(), "");
    // One for each round, while the model's name has stayed empty.
    EXPECT_EQ(failures.size(), 2U);
}

TEST_F(Limits, SoManyRefusedEntitiesAtOnceCloseTheLinkAndOneThatIsReleasedNoLongerCounts) {
    // No type is called "Nothing", so the creation is refused. Numbers start at 1, which makes 1
    // the first refused id, the one released below.
    auto refuseAnother = [this, number = std::uint64_t{0}]() mutable {
        inject(creationOf(bytesOf("Nothing"), "", EntityId::fromNumber(++number, false)));
    };
    for (std::size_t count = 0; count < maxRefusedIds; ++count)
        refuseAnother();
    pumpAll();
    ASSERT_TRUE(second.isOpen());
    // The count is exactly at the cap here. Giving one id back makes room for one more refusal,
    // and the one after that goes over.
    inject({theLink, Zym::AttrId::release, bytesOf(EntityId::fromNumber(1, false), 0ULL)});
    refuseAnother();
    pumpAll();
    ASSERT_TRUE(second.isOpen());
    refuseAnother();
    pumpAll();
    expectClosedAt("maxRefusedIds");
    // The cap's worth, the one that took the released place, and the one that closed the link.
    EXPECT_EQ(failures.size(), maxRefusedIds + 2); // The last one too.
}

TEST_F(Limits, IdsThatPileUpInOneBucketCloseTheLink) {
    publish();
    for (std::size_t number = 100, sent = 0; sent < 2 * maxBucketLength; ++number) {
        auto const id = EntityId::fromNumber(number, false);
        // The hashes of the chosen ids agree modulo 4 * maxBucketLength. Only those ids are
        // counted in sent, so twice the allowed length is really offered.
        if (id.hash() % (4 * maxBucketLength) == 0)
            inject({root, slotConfig, bytesOf(slotName(sent++).view(), id), announcement});
    }
    pumpAll();
    expectClosedAt("maxBucketLength");
    EXPECT_LE(slots->slotConfig().size(), maxBucketLength);
}

/// 8,192 names of one hash. Each step finds two endings that collide.
std::vector<std::string> namesOfOneHash() {
    // Starts from one empty name. Every collision doubles the list, so 13 steps give 8,192 names.
    std::vector<std::string> names(1);
    std::unordered_map<std::uint32_t, std::string> endings;
    // The generator has its default seed, so every run yields the same names. With 32-bit hashes,
    // a collision can be expected after roughly 80,000 endings.
    for (std::mt19937_64 random; names.size() < 8192;) {
        auto const ending = bytesOf(random());
        // Trying the first name is enough as long as equal hashes stay equal when the same ending
        // is appended, which is what each step builds on. If the hash was seen before, emplace
        // leaves the old entry in place and returns it.
        auto const [other, isNew] = endings.emplace(Zym::Name(names[0] + ending).hash(), ending);
        if (isNew)
            continue;
        // The exchange empties names while the loop walks the old list, so the longer names can be
        // added to it during the walk.
        for (auto const& name : std::exchange(names, {}))
            names.insert(names.end(), {name + ending, name + other->second});
        // The recorded hashes belong to the previous first name and mean nothing for the new one.
        endings.clear();
    }
    return names;
}

TEST_F(Limits, KeysOfOneHashAreAllTakenAndCloseNothing) {
    publish();
    auto const names = namesOfOneHash();
    std::uint64_t number = 0;
    // The ids all differ, so only the names collide. Unlike ids that share a bucket, these must
    // not close the link.
    for (auto const& name : names)
        inject(
            {root, slotConfig, bytesOf(name, EntityId::fromNumber(++number, false)), announcement});
    pumpAll();
    EXPECT_EQ(second.error(), "");
    EXPECT_EQ(slots->slotConfig().size(), names.size());
}

TEST_F(Limits, OwedKeysOfOneHashAllReachThePeer) {
    // With this limit the tray below fills the buffer, so the changes after it are owed instead of
    // being written at once.
    SharedSlots link(oneRecord);
    link.here->slotConfigIs("deleted");
    ASSERT_TRUE(link.connect());
    link.here->supportedFanTrayIs("fills the buffer");
    link.here->slotConfigDel("deleted");
    link.here->slotConfigIs("added")->readyIs(true);

    // Each name leaves a key that is owed but no member. The real deletion and the real addition
    // made before must still get through among them.
    for (auto const& name : namesOfOneHash()) {
        link.here->slotConfigIs(name);
        link.here->slotConfigDel(name);
    }
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

TEST_F(Limits, IdsInStridesDoNotCollide) {
    publish();
    std::size_t count = 0;
    // Odd steps from 1 to 1999 give 1000 ids for each shift, 4000 in all. An odd step keeps its
    // lowest set bit at the shift, so no two shifts produce the same id, and even 1999 << 48 fits
    // in 64 bits.
    for (unsigned const shift : {8U, 16U, 32U, 48U})
        for (std::uint64_t step = 1; step < 2000; step += 2)
            inject({root, slotConfig,
                    bytesOf(slotName(count++).view(), EntityId::fromNumber(step << shift, false)),
                    announcement});
    pumpAll();
    EXPECT_EQ(second.error(), "");
    EXPECT_EQ(slots->slotConfig().size(), count);
}

TEST_F(Limits, HonestEndsMayDeleteAnyNumberOfMembersAtOnceWhileNeitherReads) {
    // One tree goes each way, so both ends have deletions to send and releases to answer at the
    // same time.
    std::array const original{Fan::configFactory("a"), Fan::configFactory("b")};
    std::array const copy{Fan::configFactory("a"), Fan::configFactory("b")};
    for (auto const& tree : original)
        for (std::size_t number = 0; number < 100'000; ++number)
            tree->slotConfigIs(slotName(number));
    Connection link(4096);
    link.share(original[0], copy[0]);
    link.second.publish(original[1]);
    link.first.mirror(copy[1]);
    ASSERT_TRUE(link.settle());

    for (auto const& tree : original)
        tree->slotConfigDelAll();
    // Each way in turn is open while the other is stalled.
    for (int turn = 0; turn < 4; ++turn) {
        // Even turns let bytes flow only to the second end, odd turns only to the first.
        link.toFirst->capacity = turn % 2 == 0 ? 0 : 1000;
        link.toSecond->capacity = turn % 2 == 0 ? 1000 : 0;
        ASSERT_TRUE(link.settle());
    }
    link.toFirst->capacity = link.toSecond->capacity = 1000;
    ASSERT_TRUE(link.settle());
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(copy[0]->slotConfig().empty() && copy[1]->slotConfig().empty());
    // Each end is left with the two roots.
    EXPECT_EQ(link.first.demuxer()->reactors() + link.second.demuxer()->reactors(), 4U);
}

TEST_F(Limits, AFreshRootFollowsTheReleaseOfItsNamesakeHoweverManyAreDue) {
    SharedSlots link;
    auto const other = Fan::configFactory("other");
    // Twice the cap, so that when these are deleted more releases are due than may be unanswered
    // at once.
    for (std::size_t number = 0; number < 2 * maxUnansweredReleases; ++number)
        other->slotConfigIs(slotName(number));
    link.first.publish(other);
    ASSERT_TRUE(link.connect());

    other->slotConfigDelAll();
    // Each new root has the name of the one it replaces, so the peer must see the old one released
    // before it can bind the next.
    for (std::size_t count = 0; count < maxUnreadReleaseRecords; ++count) {
        link.here = Fan::configFactory("slots");
        link.first.publish(link.here);
    }
    link.here->slotConfigIs("fresh");
    // The small pipe makes the output leave in portions, so the order must hold across many pumps.
    link.toSecond->capacity = 10'000;
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

} // namespace
