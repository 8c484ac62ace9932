/*
 * Checks how entities tell their notifiees of changes, mostly with a reset count as the thing that
 * changes. A setter call raises the entity's version and then walks its notifiees, and the
 * observers append what they hear to a log shared by the whole test. The expected log therefore
 * fixes who was told, in what order, and which value could be read at that moment. Further tests
 * look at the list of notifiees itself: who enters it, where, and how rebinding, weak references,
 * adapters and destruction change it.
 */
#include <support/Allocations.h>
#include <support/Test.h>

#include <Zym/NboAttrLog/Demuxer.h>

#include <cmath>

namespace {

using namespace Support;
using namespace Hardware::FanController;
using Log = std::vector<std::string>;

// Keeps a reference to the log, which must outlive the observer. The tag tells the observers of
// one log apart.
struct Observer : SmbusControllerStatus::Notifiee {
    Observer(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void onResetCount() override {
        // The count is read at the time of the call and not taken from the change, so an observer
        // reached late in a walk logs the newest value. With no notifier it logs 0.
        log.push_back(tag + std::to_string(notifier() ? notifier()->resetCount() : 0));
        // The action is taken out before it runs. It may thus change the count again, which calls
        // this method anew, without running a second time, and it is gone even if it throws.
        if (auto const act = std::exchange(once, nullptr))
            act();
    }
    void onNotificationException(Zym::AttributeId id) override {
        log.push_back(tag + " threw at " + std::to_string(id));
        // A bare throw needs an exception that is being handled, so this works only when called
        // from within the handler.
        if (rethrows)
            throw;
    }
    void onZeroReferences() override { log.push_back(tag + " lost it"); }

    Log& log;
    std::string tag;
    std::function<void()> once;
    bool rethrows = false;
};

// The log is declared before the status and so destroyed after it, which lets an observer still
// write while the status goes away.
struct Notification : LeakChecked {
    Ptr<Observer> add(char const* tag) { return observe<Observer>(status, log, tag); }

    Log log;
    Ptr<SmbusControllerStatus> status = make<SmbusControllerStatus>("status", nullptr);
};

TEST_F(Notification, OnlyAnEffectiveChangeIsCountedAndHeard) {
    auto const a = add("a"), b = add("b");
    // The count starts at 0, so of the three writes only the first 5 is a change, and the version
    // ends at 1.
    status->resetCountIs(0);
    status->resetCountIs(5);
    status->resetCountIs(5);
    EXPECT_THAT(log, ElementsAre("a5", "b5"));
    EXPECT_EQ(status->version(), 1U);

    // One read goes through a const entity and one through a writable one, and just one of the two
    // is counted.
    auto const accesses = status->accessCount();
    std::as_const(*status).resetCount();
    status->resetCount();
    EXPECT_EQ(status->accessCount(), accesses + 1);
}

TEST_F(Notification, ValuesAreComparedAsTheirTypesCompare) {
    auto const sensor = make<TempSensorConfig>(TempSensorId(1), nullptr, nullptr);
    auto const changes = [&](double degrees) {
        auto const before = sensor->version();
        sensor->shutdownTempOverrideIs(Units::Celsius(degrees));
        return sensor->version() != before;
    };
    // The override starts at minus infinity, so writing that is no change. Zero and negative zero
    // compare equal, while a NaN differs even from itself and counts as a change each time.
    EXPECT_FALSE(changes(-HUGE_VAL));
    EXPECT_TRUE(changes(0.0));
    EXPECT_FALSE(changes(-0.0));
    EXPECT_TRUE(changes(std::nan("")));
    EXPECT_TRUE(changes(std::nan("")));

    // The two objects share a name but are distinct, and pointers are compared, not names: two
    // changes. The number 99, which is simply cast to the enumeration, is kept as it is and makes
    // the third.
    auto const slot = make<Fan::SlotConfig>("slot");
    slot->presentGpoIs(make<Fru::Gpo>("same"));
    slot->presentGpoIs(make<Fru::Gpo>("same"));
    slot->detectionTypeIs(static_cast<Fan::SlotConfig::FanTrayDetectionType>(99));
    EXPECT_EQ(slot->version(), 3U);
    EXPECT_EQ(slot->detectionType(), 99U);

    // The same text given once as a character pointer and once as a string is one change, and
    // setting a flag that is already true adds none.
    auto const tray = make<Fan::SupportedFanTray>("tray");
    tray->modelNameIs("model");
    tray->modelNameIs(std::string("model"));
    tray->fanSupportedInSystemIs(true);
    EXPECT_EQ(tray->version(), 1U);
}

TEST_F(Notification, TheWalkIsOverASnapshot) {
    auto a = add("a"), released = add("released"), unregistered = add("unregistered");
    Ptr<Observer> late;
    // Runs inside the first call of the outer walk, so the list is altered and walked again before
    // that walk goes on. The inner walk tells "late" but not "unregistered". The outer one still
    // tells "unregistered", which by then reads 2, and does not tell "late".
    a->once = [&] {
        released = nullptr;
        unregistered->isRegisteredNotifieeIs(false);
        late = add("late");
        status->resetCountIs(2);
    };
    status->resetCountIs(1);
    // The released one is still held by the outer walk while the inner one runs.
    EXPECT_THAT(log, ElementsAre("a1", "a2", "released2", "late2", "unregistered2"));
}

// An exception goes first to the hook of the notifiee that threw. If the hook returns, the walk
// goes on to "b". If it rethrows, the exception leaves the setter and "b" hears nothing, but the
// new count stays, as the version of 2 shows.
TEST_F(Notification, AnExceptionIsReportedToItsNotifieeAlone) {
    auto const a = add("a"), b = add("b");
    a->once = [] { throw 1; };
    status->resetCountIs(1);
    EXPECT_THAT(log, ElementsAre("a1", "a threw at 261", "b1"));

    log.clear();
    a->once = [] { throw 1; };
    a->rethrows = true;
    EXPECT_THROW(status->resetCountIs(2), int);
    EXPECT_THAT(log, ElementsAre("a2", "a threw at 261"));
    EXPECT_EQ(status->version(), 2U);
}

TEST_F(Notification, ANotifieeIsListedWhileAttachedAndRegistered) {
    auto const other = make<SmbusControllerStatus>("other", nullptr);
    auto const a = make<Observer>(log, "a");
    // Registering before there is a notifier is remembered and takes effect on attaching.
    // Registering again afterwards is no second entry, so the version of the list stays at 1.
    a->isRegisteredNotifieeIs(true);
    EXPECT_EQ(a->name(), "");
    a->notifierIs(status);
    a->isRegisteredNotifieeIs(true);
    EXPECT_EQ(a->name(), "status");
    EXPECT_EQ(status->notifiees().version(), 1U);
    // One reference is the fixture's and one is held by the notifiee.
    EXPECT_EQ(status->references(), 2U);

    // Once weak, the notifiee adds no reference to either entity, so the sum of 2 is the fixture's
    // pointer and the local one. Moving it to the other entity takes it out of the first list.
    a->isWeakReferenceIs(true);
    a->notifierIs(other);
    EXPECT_TRUE(status->notifiees().empty());
    EXPECT_EQ(other->notifiees().size(), 1U);
    EXPECT_EQ(status->references() + other->references(), 2U);

    // An entity of a type the notifiee cannot listen to leaves it with no notifier and in no list,
    // though its wish to be registered stays set.
    a->notifierIs(Fan::configFactory("of another type"));
    EXPECT_EQ(a->notifier(), nullptr);
    EXPECT_TRUE(a->isRegisteredNotifiee());
    EXPECT_EQ(other->notifiees().tail(), nullptr);
}

TEST_F(Notification, StreamAdaptersHearFirstAndAReactivatedNotifieeLast) {
    auto const out = make<Zym::NboAttrLog::Out>(nullptr);
    auto const a = add("a"), b = add("b");
    // The adapter is made after both observers and still comes before them. Switching "a" off and
    // on moves it behind "b", so the order becomes adapter, b, a.
    auto const adapter = status->zymNboAttrLogSaIs({}, 1, out, nullptr);
    a->hasNotificationActiveIs(false);
    a->hasNotificationActiveIs(true);
    EXPECT_EQ(status->notifiees().head()->zymRawReactor(), adapter.get());
    EXPECT_EQ(status->notifiees().tail(), a.get());
}

// The adapter has a relay of its own and one from its base type. Both the base relay and the
// adapter itself are registered by hand before each binding, and each binding must undo that.
// Otherwise the entity would list more than one notifiee for the same stream.
TEST_F(Notification, ARebindingLeavesAnAdaptersOwnRelayAloneRegistered) {
    auto const out = make<Zym::NboAttrLog::Out>(nullptr);
    auto const first = makeController(), second = makeController();
    auto const adapter = Zym::narrow<SmbusControllerConfig::ZymNboAttrLogSa>(
        first->zymNboAttrLogSaIs({}, 1, out, nullptr));
    ControllerConfig::ZymNboAttrLogSa const& base = *adapter;
    for (auto const& entity : {first, second}) {
        base.zymRelay()->isRegisteredNotifieeIs(true);
        adapter->isRegisteredNotifieeIs(true);
        adapter->notifierIs(entity);
        EXPECT_EQ(entity->notifiees().size(), 1U);
        EXPECT_EQ(entity->notifiees().head(), adapter->zymRelay().get());
        EXPECT_FALSE(adapter->isRegisteredNotifiee());
    }
    EXPECT_TRUE(first->notifiees().empty());
}

TEST_F(Notification, ADerivedTypeCallsWhoeverHasItsInterface) {
    struct OfBase : FdlConfig::NotifieeConst {
        void onDiagsMode() override { heard += "b"; }
        std::string heard;
    };
    struct OfSlot : Fan::SlotConfig::NotifieeConst {
        void onDiagsMode() override { heard += "d"; }
        void onReady() override { heard += "r"; }
        std::string heard;
    };
    // Holds two separate notifiee parts, each with its own log and its own place to be attached.
    struct OfBoth : OfBase, OfSlot {};
    auto const slot = make<Fan::SlotConfig>("slot");
    auto const ofBase = observe<OfBase>(slot);
    auto const ofSlot = observe<OfSlot>(slot);
    auto* const both = new OfBoth;
    // This pointer owns the object; the raw one above is valid only as long as it.
    Ptr<OfBase> const listed = both; // Only this part is in the list.
    listed->notifierIs(slot);
    listed->isRegisteredNotifieeIs(true);

    slot->diagsModeIs(true);
    slot->readyIs(true);
    EXPECT_EQ(ofBase->heard, "b");
    EXPECT_EQ(ofSlot->heard, "dr");
    // The mode goes to the listed part alone, hence "b" without a "d". Readiness, which that part
    // cannot receive, reaches the other part of the same object.
    EXPECT_EQ(both->OfBase::heard + "," + both->OfSlot::heard, "b,r");
    EXPECT_EQ(ofSlot->notifier(), slot);

    // A notifiee of the derived type may listen to an entity of the base type and hears the
    // inherited change. Its typed notifier is null, as the entity is not a slot.
    auto const mere = make<FdlConfig>("mere", 0ULL, 0ULL);
    ofSlot->notifierIs(mere);
    mere->diagsModeIs(true);
    EXPECT_EQ(ofSlot->heard, "drd");
    EXPECT_EQ(ofSlot->notifier(), nullptr);
}

// The change to 1 happens while the constructor still runs and is not delivered. The registration
// holds, so the change to 2 is heard.
TEST_F(Notification, ANotifieeMayRegisterInItsConstructor) {
    struct Eager : Observer {
        Eager(Log& log, Ptr<SmbusControllerStatus> const& status) : Observer(log, "eager") {
            notifierIs(status);
            isRegisteredNotifieeIs(true);
            status->resetCountIs(1);
        }
    };
    auto const eager = make<Eager>(log, status);
    status->resetCountIs(2);
    EXPECT_THAT(log, ElementsAre("eager2"));
}

// Both observers give up their references, so clearing the fixture's pointer destroys the status.
// The registered one is told of it. The other is not, but its raw pointer must be cleared all the
// same, or it would dangle.
TEST_F(Notification, WeakNotifieesAreDetachedWhenTheirEntityDies) {
    auto const listening = add("listening"), attached = add("attached");
    attached->isRegisteredNotifieeIs(false);
    listening->isWeakReferenceIs(true);
    attached->isWeakReferenceIs(true);
    status = nullptr;
    EXPECT_THAT(log, ElementsAre("listening lost it"));
    EXPECT_EQ(listening->rawNotifier(), nullptr);
    EXPECT_EQ(attached->rawNotifier(), nullptr);
}

TEST_F(Notification, ANotifieeThatIsMarkedForDeletionStillLeavesItsList) {
    // The temporary pointer is the last holder, so the notifiee dies at the end of this statement
    // and must take itself out of the list on the way.
    add("marked")->zymMarkedForDeletionIs(true);
    EXPECT_TRUE(status->notifiees().empty());
}

TEST_F(Notification, UpToEightNotifieesCostNoAllocation) {
    struct Counter : SmbusControllerStatus::NotifieeConst {
        void onResetCount() override { ++heard; }
        unsigned heard = 0;
    };
    std::vector<Ptr<Counter>> counters;
    // The count doubles as the value written, so each write is a change. With nine registered
    // nothing is measured, but the write after the loop must still reach them all: the first has
    // then heard nine changes and the last one.
    for (unsigned count = 1; count <= 9; ++count) {
        counters.push_back(observe<Counter>(status));
        if (count <= 8) {
            EXPECT_EQ(allocationsOf([&] { status->resetCountIs(count); }), 0U);
        }
    }
    status->resetCountIs(9);
    EXPECT_EQ(counters.front()->heard, 9U);
    EXPECT_EQ(counters.back()->heard, 1U);
}

} // namespace
