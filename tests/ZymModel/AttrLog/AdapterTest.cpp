// Stream adapters: when they keep silent, how they are found, their children and their life.

#include "OutputFixture.h"

#include <Zym/ZymAttr.h>

namespace OutputTest {
namespace {

using Channel = Zym::MsgChannel::Constrainer::ZymEntry;

// The Sender base supplies the stream and the demuxer. Members of a derived class are destroyed
// before its bases, so the entities in kept_ are let go while both still exist.
class Adapter : public testing::Test, protected Sender {
protected:
    /// Each kind of reactor, on an adapter of its own.
    struct Reactor {
        char const* attribute;
        Ptr<Zym::Entity::ZymNboAttrLogSa> sa;
        std::function<void()> react;
    };
    // ready and presentGpo belong to the same entity type, yet each gets a slot of its own, so
    // that a flag or flow left on one adapter cannot disturb the other.
    std::vector<Reactor> reactors() {
        auto const slot = keep(make<Fan::SlotConfig>("s"));
        auto const other = keep(make<Fan::SlotConfig>("other"));
        auto const tray = keep(make<Fan::SupportedFanTray>("t"));
        auto const fan = keep(loneFan({1}));
        auto const root = keep(make<Fan::Config>("c"));
        // The lambdas copy the adapters they capture, since they outlive the locals. Each has
        // something to report: the fan holds key 1, and as the config has no slot "gone", that
        // call reports a removal.
        return {{"ready", slot, [=] { slot->onReady(); }},
                {"presentGpo", other, [=] { other->onPresentGpo(); }},
                {"modelName", tray, [=] { tray->onModelName(); }},
                {"expectedFanRpmRange", fan, [=] { fan->onExpectedFanRpmRange(1); }},
                {"slotConfig", root, [=] { root->onSlotConfig("gone"); }}};
    }

    /// Publishes `entity`, keeps it alive, and answers its adapter.
    template <class E>
    Ptr<typename E::ZymNboAttrLogSa> keep(Ptr<E> const& entity) {
        kept_.push_back(synced(entity));
        return adapter(entity);
    }

private:
    std::vector<Ptr<Zym::Entity>> kept_;
};

TEST_F(Adapter, AGuardedReactorNeitherWritesNorOwes) {
    constexpr auto applying = Flag::entityReactorActive;
    // stillApplying is what remains of entityReactorActive after the call. A reactor consumes that
    // flag, with or without muted beside it, but leaves it set while syncModeChanging is set too.
    struct {
        std::uint32_t flipped;
        bool stillApplying;
    } const cases[] = {
        {Flag::syncModeChanging, false},
        {Flag::syncModeChanging | applying, true},
        {applying, false},
        {applying | Flag::muted, false},
        {Flag::muted, false},
        {Flag::resyncMarked, false},
        {Flag::outputEnabled, false},
        {Flag::muted | Flag::readOnly, false},
    };
    for (auto const& [attribute, sa, react] : reactors()) {
        SCOPED_TRACE(attribute);
        auto const bits = sa->zym_bitSet();
        for (auto const& [flipped, stillApplying] : cases) {
            SCOPED_TRACE(flipped);
            // Each flip starts from the saved bits, so what one case cleared does not leak into
            // the next. A published adapter already has outputEnabled, so there the flip clears
            // the bit instead of setting it.
            sa->zym_bitSetIs(bits.value() ^ flipped);
            react();
            EXPECT_THAT(written(), IsEmpty());
            EXPECT_FALSE(sa->flowOut());
            EXPECT_EQ(sa->hasFlag(applying), stillApplying);
        }
        // With the original bits the same call writes one record, which shows that the silence
        // above came from the flags and not from a lack of anything to say.
        sa->zym_bitSetIs(bits);
        react();
        EXPECT_EQ(written().size(), 1U);
    }
}

TEST_F(Adapter, AReadOnlyReactorRefusesAndNamesItsAttribute) {
    for (auto const& [attribute, sa, react] : reactors()) {
        sa->zym_bitSet().flagIs(Flag::readOnly, true);
        EXPECT_THAT(react,
                    testing::ThrowsMessage<Zym::ReadOnlyException>(testing::HasSubstr(attribute)));
        EXPECT_THAT(drained(), IsEmpty());
    }
}

TEST_F(Adapter, AReadOnlyTreeIsPublishedButItsChangesAreOnlyReported) {
    std::vector<Zym::AttributeId> refused;
    // The refusal reaches this handler and not the caller: readyIs returns normally below, and
    // 398, the id of ready, is collected.
    demuxer->failureHandlerIs([&](auto const& failure) { refused.push_back(failure.attribute); });
    auto const root = make<Fan::Config>("c");
    auto const slot = root->slotConfigIs("s");
    demuxer->publish(root, Flag::readOnly);
    auto const records = drained();
    EXPECT_EQ(about(records, id(slot), 398), Records{fixedRecord(id(slot), 398, bytesOf(0_u8))});

    slot->readyIs(true);
    EXPECT_THAT(drained(), IsEmpty());
    EXPECT_EQ(refused, std::vector{398});
}

TEST_F(Adapter, ForcedDeferralGoesThroughAFlow) {
    for (auto const& [attribute, sa, react] : reactors()) {
        if (attribute == std::string_view("modelName")) // A string only asks for room.
            continue;
        SCOPED_TRACE(attribute);
        react();
        // The record written directly is the yardstick: the deferred call has to yield identical
        // records once drained, so deferral changes the time and not the content.
        auto const atOnce = written();
        sa->zym_bitSet().flagIs(Flag::forceDeferral, true);
        react();
        EXPECT_THAT(written(), IsEmpty());
        EXPECT_EQ(drained(), atOnce);
    }
}

TEST_F(Adapter, GuardedWritersSayWhetherToComeBack) {
    auto const tray = keep(make<Fan::SupportedFanTray>("t"));
    tray->doThis();
    for (auto const flag : {Flag::syncModeChanging, Flag::muted, Flag::entityReactorActive}) {
        Zym::FlagScope const guarded(*tray, flag);
        // A writer answers false to be called again. Of these flags syncModeChanging alone asks
        // for that; under the other two the writer counts as finished although it wrote nothing.
        bool const finished = flag != Flag::syncModeChanging;
        EXPECT_EQ(tray->zymHandleFanSerializeColl(), finished);
        EXPECT_TRUE(tray->hasFlag(flag));
        EXPECT_EQ(tray->zymHandleModelNameSerialize(), finished);
        EXPECT_THAT(written(), IsEmpty());
    }
}

TEST_F(Adapter, DoNotificationReachesTheReactorsButNotThoseOfSettings) {
    auto const slot = keep(make<Fan::SlotConfig>("s"));
    auto const fan = keep(loneFan({7}));
    auto const root = keep(make<Fan::Config>("c"));
    // doNotification takes a pointer to the key, which must match the key type of the collection:
    // an unsigned char for 390 and 269, a Zym::Name for 262.
    unsigned char key = 7;
    Zym::Name name = "gone";
    for (int const ignored : {0, 258, 259, -398, 399})
        slot->doNotification(ignored, nullptr);
    fan->doNotification(260, nullptr);
    root->doNotification(-260, nullptr);
    EXPECT_THAT(written(), IsEmpty());

    slot->doNotification(261, nullptr);
    slot->doNotification(398, nullptr);
    slot->doNotification(390, &key);
    fan->doNotification(-269, &key);
    root->doNotification(-262, &name);
    // The sign of a record follows from whether the key is present, not from the sign of the
    // notification: 390 with the missing key 7 is written as -390, and -269 with the present key 7
    // as a range record.
    EXPECT_EQ(written(), (Records{fixedRecord(slot->entityId(), 261, bytesOf(0_u8)),
                                  fixedRecord(slot->entityId(), 398, bytesOf(0_u8)),
                                  record(slot->entityId(), -390, bytesOf(7_u8)),
                                  rangeRecord(fan->entityId(), 7),
                                  record(root->entityId(), -262, bytesOf("gone"))}));
}

TEST_F(Adapter, AChildInheritsItsParentsBitsAndChannel) {
    constexpr auto own = Flag::notInherited | Flag::notInheritedByMembers;
    auto const channel = make<Channel>();
    auto const root = make<Fan::Config>("c");
    auto const sa = root->zymNboAttrLogSaIs(Flag::readOnlyProxy | own, 1, out, channel.get());
    synced(root, Flag::readOnlyProxy | own);
    auto const slot = root->slotConfigIs("s");
    EXPECT_EQ(adapter(slot)->zym_bitSet().notificationFlags().value(), Flag::readOnlyProxy);
    EXPECT_EQ(adapter(slot)->msgChannel(), channel);
    EXPECT_FALSE(adapter(slot)->flowOut()) << "a new child has no state to send";

    // The type's hook strips less than the ordinary path: through slotConfigIs the child received
    // neither of the own bits, here it receives notInheritedByMembers and lacks just notInherited.
    root->fwkType()->childAttrLogIs(slot->parentAttr(), slot, out);
    EXPECT_EQ(adapter(slot)->zym_bitSet().notificationFlags().value(),
              Flag::readOnlyProxy | Flag::notInheritedByMembers);
    EXPECT_EQ(written(), Records(2, announcementOf(id(root), 262, bytesOf("s"), id(slot))));
}

TEST_F(Adapter, AChildIsAnnouncedAgainOnItsParentsStreamUnlessToldNotTo) {
    Sender elsewhere;
    auto const root = synced(make<Fan::Config>("c"));
    auto const slot = root->slotConfigIs("s");
    auto const first = written();
    auto const sa = adapter(root);
    // Passing another stream for an existing child redirects nothing: the first announcement is
    // repeated on the parent's own stream, and the answer is the adapter the child already had.
    EXPECT_EQ(sa->slotConfigNboAttrLogAdapterIs({}, slot, 1, elsewhere.out, nullptr),
              adapter(slot));
    EXPECT_EQ(written(), first);
    EXPECT_EQ(sa->slotConfigNboAttrLogAdapterIs(Flag::noAnnouncement, slot, 1, nullptr, nullptr),
              adapter(slot));
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_TRUE(adapter(slot)->isKnownToPeer());
    EXPECT_FALSE(sa->slotConfigNboAttrLogAdapter(slot));
}

TEST_F(Adapter, TheTypesHookServesInheritedCollectionsAndIgnoresWhatDoesNotFit) {
    Sender elsewhere;
    auto const chip = synced(makeController());
    auto const fan = addFan(*chip, 1);
    auto const first = written();
    auto const* const type = chip->fwkType();
    // None of these three fits: the chip is no fan, the lone fan is not a member of this chip, and
    // the last call names another stream. The final comparison with first also proves the first
    // two silent, since an extra record would make the lists differ.
    type->childAttrLogIs(fan->parentAttr(), chip, out);
    type->childAttrLogIs(fan->parentAttr(), loneFan(), out);
    type->childAttrLogIs(fan->parentAttr(), fan, elsewhere.out);
    EXPECT_THAT(elsewhere.written(), IsEmpty());
    type->childAttrLogIs(fan->parentAttr(), fan, out);
    EXPECT_EQ(written(), first);
}

TEST_F(Adapter, InstantiateSerializeAnnouncesChildrenOnlyInTheOrderOfTheirCollections) {
    auto const chip = synced(makeController());
    // The children are added in the order of their collections, because the announcements recorded
    // here are compared in sequence with those of the replay.
    addFan(*chip, 1);
    chip->tempSensorConfigIs(Controller::TempSensorId(1), nullptr, nullptr);
    chip->voltageSensorConfigIs(Controller::VoltageSensorId(1), nullptr, nullptr);
    chip->gpioIs("p", Hardware::Gpio::PinId(1), 1, {}, {}, 0);
    auto const announcements = written();
    keep(loneFan({1}))->zymInstantiateSerialize();
    EXPECT_THAT(written(), IsEmpty());
    adapter(chip)->zymInstantiateSerialize();
    EXPECT_EQ(written(), announcements);
}

TEST_F(Adapter, ARemountRunsDownTheTree) {
    auto const root = synced(make<Controller::Config>("c"));
    auto const chip = root->fanControllerIs("chip", "m", nullptr, Fru::GenerationId(1));
    auto const fan = addFan(*chip, 1);
    auto const sensor = chip->tempSensorConfigIs(Controller::TempSensorId(1), nullptr, nullptr);
    EXPECT_FALSE(adapter(chip)->fanConfigNboAttrLogAdapterDel(nullptr));
    EXPECT_FALSE(adapter(chip)->fanConfigNboAttrLogAdapterDel(loneFan()));
    written();

    // The call answers the fan's adapter and has the fan send its state again: 260 and, as it
    // holds no ranges, an empty pair of begin and end markers for 269.
    EXPECT_EQ(adapter(chip)->fanConfigNboAttrLogAdapterDel(fan), adapter(fan));
    EXPECT_EQ(drained(), (Records{record(id(fan), 260, bytesOf(0_u8)),
                                  markerOf(id(fan), 269, begins), markerOf(id(fan), 269, ends)}));

    adapter(root)->doRemountSelf(out);
    // One flow each for the config, the chip, the fan and the sensor.
    EXPECT_EQ(demuxer->flowOuts(), 4U);
    auto const records = drained();
    EXPECT_THAT(records, testing::Contains(fixedRecord(id(sensor), 261, bytesOf(0_u8))));
}

TEST_F(Adapter, SyncModeBracketsTheCollectionsOnlyWhileInputIsApplied) {
    auto const fan = synced(loneFan({1, 2}));
    auto const sa = adapter(fan);
    for (bool const applying : {false, true}) {
        Zym::FlagScope const input(*sa, Flag::entityReactorActive, applying);
        // A bracket with no entry inside stands for an empty collection. With entityReactorActive
        // set, entries 1 and 2 are therefore removed; without it they stay. The false round has to
        // run first, because the true round empties the fan.
        sa->syncModeIs(Zym::StreamAdapter::synchronising);
        sa->syncModeIs(Zym::StreamAdapter::synchronised);
        EXPECT_EQ(fan->expectedFanRpmRange().empty(), applying);
    }
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(Adapter, AttachingAgainOnlyReplacesTheNotificationBits) {
    auto const slot = synced(make<Fan::SlotConfig>("s"), Flag::notInherited);
    EXPECT_THAT([&] { slot->zymNboAttrLogSaIs({}, 1, nullptr, nullptr); },
                testing::ThrowsMessage<Zym::RangeException>(testing::StrEq("null ValidPtr")));
    auto const sa = adapter(slot);
    // The new bits replace the old ones with exceptions: notInherited is gone and readOnlyProxy
    // has come in, but inFlush is ignored, and outputEnabled and flowControlled survive although
    // they were not passed.
    EXPECT_EQ(slot->zymNboAttrLogSaIs(Flag::readOnlyProxy | Flag::inFlush, 1, out, nullptr), sa);
    EXPECT_EQ(sa->zym_bitSet().value(),
              Flag::readOnlyProxy | Flag::outputEnabled | Flag::flowControlled);
}

TEST_F(Adapter, AnAdapterOfTheBaseTypeIsReplaced) {
    auto const chip = makeController();
    // The qualified call goes past the derived type's own method and so creates an adapter of the
    // base type. zymOnInit then registers it, which gives the replacement a registration to
    // withdraw.
    auto const base = chip->ControllerConfig::zymNboAttrLogSaIs({}, 1, out, nullptr);
    base->zymOnInit();
    auto const own = chip->zymNboAttrLogSaIs({}, 1, out, nullptr);
    EXPECT_NE(own, base);
    EXPECT_EQ(adapter(chip), own);
    EXPECT_EQ(demuxer->reactor(base->entityId()), nullptr);
}

TEST_F(Adapter, EachStreamFindsItsOwnAdapter) {
    Sender second;
    Sender third;
    auto const slot = make<Fan::SlotConfig>("s");
    auto const bare = make<Out>(nullptr);
    auto const onBare = slot->zymNboAttrLogSaIs({}, 1, bare, nullptr);
    EXPECT_EQ(slot->zymNboAttrLogSa(bare), onBare);
    EXPECT_FALSE(slot->zymNboAttrLogSaDel(bare));

    second.synced(synced(slot));
    // The stranger must have the same id on third as the slot has on out. Otherwise the failed
    // lookup on third would not prove that adapters are matched by stream and not by number.
    auto const stranger = third.synced(make<Fan::SlotConfig>("s"));
    ASSERT_EQ(third.id(stranger), id(slot));
    EXPECT_EQ(adapter(slot)->nboAttrLogOut(), out);
    EXPECT_EQ(std::as_const(*slot).zymNboAttrLogSa(second.out)->nboAttrLogOut(), second.out);
    EXPECT_FALSE(third.adapter(slot));
    EXPECT_FALSE(slot->zymNboAttrLogSa(nullptr));
    EXPECT_FALSE(slot->zymNboAttrLogSa(bare)) << "it ends at the first adapter of another stream";

    // An adapter can exist without a stream, and the null lookup, which found nothing before, then
    // answers it. It must not disturb the others: the later change is still written once on each
    // of the two real streams.
    auto const streamless =
        make<Fan::SlotConfig::ZymNboAttrLogSa>(Flag::outputEnabled, slot, 1U, nullptr, nullptr);
    EXPECT_EQ(slot->zymNboAttrLogSa(nullptr), streamless);
    streamless->doSerializeOrphan();
    slot->readyIs(true);
    EXPECT_EQ(written().size(), 1U);
    EXPECT_EQ(second.written().size(), 1U);
}

TEST_F(Adapter, TheLookupByChannelFindsAnotherAdapterThatHasAnId) {
    Sender second;
    Sender third;
    auto const channel = make<Channel>();
    auto const slot = make<Fan::SlotConfig>("s");
    auto const a = slot->zymNboAttrLogSaIs({}, 1, out, channel.get());
    auto const b = slot->zymNboAttrLogSaIs({}, 1, second.out, channel.get());
    auto const apart = slot->zymNboAttrLogSaIs({}, 1, third.out, nullptr);
    a->zymOnInit();
    apart->zymOnInit();
    // The lookup passes over the adapter it is given. For a it meets b, which has no id because
    // zymOnInit was not called on it; apart has no channel to match; for b it finds a.
    EXPECT_FALSE(slot->zymNboAttrLogSaForMsgChannel(a));
    EXPECT_FALSE(slot->zymNboAttrLogSaForMsgChannel(apart));
    EXPECT_EQ(slot->zymNboAttrLogSaForMsgChannel(b), a);
}

TEST_F(Adapter, ADetachedAdapterReactsUntilItIsReleased) {
    auto const slot = synced(make<Fan::SlotConfig>("s"));
    auto sa = Zym::narrow<Fan::SlotConfig::ZymNboAttrLogSa>(slot->zymNboAttrLogSaDel(out));
    EXPECT_EQ(demuxer->reactors(), 0U);
    slot->readyIs(true);
    EXPECT_EQ(written().size(), 1U);

    // The relay is taken while the adapter still exists. The entity has already let go of the
    // adapter, so clearing sa destroys it. The relay survives with its links to adapter and entity
    // cleared, which makes a late call harmless.
    auto const relay = sa->zymRelay();
    sa = nullptr;
    slot->readyIs(false);
    relay->onReady();
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_FALSE(relay->zymReactorAdapter());
    EXPECT_FALSE(relay->rawNotifier());
}

TEST_F(Adapter, AnAdapterAndItsRelayAreSwitchedTogether) {
    auto const slot = synced(make<Fan::SlotConfig>("s"));
    auto const sa = adapter(slot);
    auto const recordsOfAChange = [&] {
        slot->diagsModeIs(!slot->diagsMode()); // Of the base type, whose relay must stay out.
        return written().size();
    };
    sa->zymRelay()->hasNotificationActiveIs(false);
    EXPECT_FALSE(sa->hasNotificationActive());
    EXPECT_EQ(recordsOfAChange(), 0U);
    sa->hasNotificationActiveIs(true);
    EXPECT_EQ(recordsOfAChange(), 1U);

    sa->zymDoZombieReactors(true);
    EXPECT_TRUE(sa->zymMarkedForDeletion());
    EXPECT_EQ(recordsOfAChange(), 0U);
    // Once the mark is withdrawn, changes are written again although hasNotificationActive still
    // answers false, so that answer alone does not tell whether records flow.
    sa->zymDoZombieReactors(false);
    EXPECT_FALSE(sa->hasNotificationActive());
    EXPECT_EQ(recordsOfAChange(), 1U);
}

TEST_F(Adapter, TheInheritedRelayFollowsARebindingAndStaysUnregistered) {
    auto const old = synced(makeController());
    auto const next = makeController();
    auto const sa = adapter(old);
    sa->notifierIs(next);
    // Converting to the base adapter type selects the relay of the base type. It is rebound along
    // with the adapter but not registered, so a new fan on next yields one record and not two.
    auto const inherited = Ptr<Controller::ControllerConfig::ZymNboAttrLogSa>(sa)->zymRelay();
    EXPECT_EQ(inherited->rawNotifier(), next.get());
    EXPECT_FALSE(inherited->isRegisteredNotifiee());

    addFan(*old, 1);
    EXPECT_THAT(written(), IsEmpty());
    addFan(*next, 1);
    EXPECT_EQ(written().size(), 1U);
}

TEST_F(Adapter, OnlyAWeakAdapterLetsItsEntityDieAndItOutlivesIt) {
    auto const bare = make<Out>(nullptr);
    // The entity is a temporary, so it outlives this call only if the adapter holds it.
    // outputEnabled is set by hand so that the silence at the end is not due to a disabled output.
    auto const attach = [&](std::uint32_t bits) {
        return Zym::narrow<Fan::SlotStatus::ZymNboAttrLogSa>(
            make<Fan::SlotStatus>("s", nullptr)
                ->zymNboAttrLogSaIs(bits | Flag::outputEnabled, 1, bare, nullptr));
    };
    EXPECT_TRUE(attach(0)->notifier());

    auto const weak = attach(Flag::weakReference);
    EXPECT_FALSE(weak->notifier());
    EXPECT_FALSE(weak->hasNotificationActive());
    weak->hasNotificationActiveIs(true);
    weak->onState();
    weak->onPrefdl();
    weak->doSerializeOrphan();
    weak->doRemountSelf(bare);
    EXPECT_THAT(takeRecords(*bare), IsEmpty());
}

} // namespace
} // namespace OutputTest
