/*
 * Checks the listener of a generic interface, which hears of entity changes either at once or in a
 * later replay. Deferred changes are gathered per interface until the queue is run, and what is
 * replayed depends on how many attributes and changes were gathered. The tests change a
 * controller, run the queue and compare the collected text. The rest is about lifetime: rebinding,
 * weak interfaces and listeners that hold or alter what they listen to.
 */
#include "Fixture.h"
#include <support/Allocations.h>

namespace {

using namespace Support;
using namespace Hardware::FanController;
constexpr auto deferred = GenericIf::Delivery::deferred;

struct Listeners : LeakChecked {
    Ptr<SmbusControllerConfig> controller = makeController();
    Any any = box(controller);
};

TEST_F(Listeners, HearOwnAndInheritedAttributesOnce) {
    Heard heard(any);
    controller->readyIs(true);
    addFan(*controller, 3);
    EXPECT_EQ(heard.take(), "ready fanConfig[3] ");
    // Own and inherited attributes are served by one entry in the list; two would report some
    // changes twice.
    EXPECT_EQ(controller->notifiees().size(), 1U);

    auto const status = make<Fan::SlotStatus>("slot", nullptr);
    auto const other = box(status);
    Heard inherited(other);
    call(other, "prefdl", Op::write, nullptr, box(Zym::String8("x")));
    EXPECT_EQ(inherited.take(), "prefdl ");
}

TEST_F(Listeners, ADeferredCollectionReportsItsOneKeyOrItselfAsAWhole) {
    Heard heard(any, deferred);
    addFan(*controller, 3);
    EXPECT_EQ(heard.take(), "");
    EXPECT_EQ(GenericIf::runDeferred(), 1U);
    EXPECT_EQ(heard.take(), "fanConfig[3] ");

    // After a single change the key is known; after several the collection is named without one,
    // even if the key was the same. The counts 256 and 257 would look like 0 and 1 in a counter of
    // eight bits.
    for (int const changes : {2, 256, 257}) {
        for (int change = 0; change < changes; ++change)
            controller->gpioNotify(Gpio::PinId(1));
        GenericIf::runDeferred();
        EXPECT_EQ(heard.take(), "gpio ") << changes;
    }
    EXPECT_EQ(GenericIf::runDeferred(), 0U);
}

// With more than one attribute pending, the replay goes through all of them. Collections report
// their present members, so the empty ones are silent, while single attributes are named although
// they did not change. In the second half, collections are named as a whole, empty or not.
TEST_F(Listeners, SeveralDeferredAttributesReplayAsAll) {
    Heard heard(any, deferred);
    addPin(*controller, 2);
    addFan(*controller, 3);
    GenericIf::runDeferred();
    EXPECT_EQ(heard.take(), "fanConfig[3] gpio[2] resetRequest ready ");

    controller->readyIs(true);
    Zym::narrow<Zym::GenericIfEntity>(any)->pendingAttributeIdIs(Zym::AttrId::allAsWhole);
    GenericIf::runDeferred();
    EXPECT_EQ(heard.take(),
              "fanConfig tempSensorConfig voltageSensorConfig gpio resetRequest ready ");
}

TEST_F(Listeners, WhatADeferredListenerChangesWaitsForTheNextReplay) {
    int calls = 0;
    // The listener changes the entity it listens to. Without the wait, the replay would feed
    // itself for ever.
    any->listenerIs([&](auto, auto const&) { ++calls, controller->readyIs(!controller->ready()); },
                    deferred);
    controller->readyIs(true);
    GenericIf::runDeferred();
    EXPECT_EQ(calls, 1);

    // Dropping the interface must also take its replay off the queue, which then has nothing to
    // run.
    any = nullptr; // With a replay pending.
    EXPECT_EQ(GenericIf::runDeferred(), 0U);
    EXPECT_TRUE(controller->notifiees().empty());
}

TEST_F(Listeners, ADeferredChangeOutlastsOneThatIsHeardAtOnce) {
    Heard const before(any, deferred);
    GenericIf::runDeferred(); // The first use makes the queue.
    EXPECT_EQ(allocationsOf([&] { controller->gpioNotify(Gpio::PinId(1)); }), 0U);
    // Replaces the listener while a change is pending. Pin 2 is heard at once, and the earlier
    // change is still replayed, to the new listener.
    Heard heard(any);
    controller->gpioNotify(Gpio::PinId(2));
    GenericIf::runDeferred();
    EXPECT_EQ(heard.take(), "gpio[2] gpio ");
}

TEST_F(Listeners, AListenerMayBeAllThatHoldsItsInterface) {
    auto* const raw = any.get();
    // The interface now owns a listener that owns the interface. Clearing it destroys both in the
    // middle of the call, so the call must not touch the interface afterwards.
    raw->listenerIs([held = std::move(any)](auto, auto const&) {});
    raw->listenerIs(nullptr);
    EXPECT_TRUE(controller->notifiees().empty());
}

TEST_F(Listeners, AWeakInterfaceStaysWeakAfterReadingAnInheritedAttribute) {
    any->isWeakReferenceIs(true);
    // The read makes a further interface for the base type, which must be weak as well. The one
    // reference left is the fixture's.
    call(any, "fanConfig", Op::read, box(FanId(1)));
    EXPECT_EQ(controller->references(), 1U);
}

TEST_F(Listeners, ARebindingLeavesNothingOnTheOldEntity) {
    Heard heard(any);
    auto const next = makeController();
    any->notifierIs(next);
    EXPECT_TRUE(controller->notifiees().empty());
    controller = nullptr;
    // A change made while inactive is not made up for later, so fan 1 is never reported.
    any->hasNotificationActiveIs(false);
    addFan(*next, 1);
    any->hasNotificationActiveIs(true);
    addFan(*next, 2);
    EXPECT_EQ(heard.take(), "fanConfig[2] ");
    EXPECT_EQ(next->notifiees().size(), 1U);
}

// Coming back restores the entry in the entity's list and clears the mark for deletion, but
// notification has to be switched on separately.
TEST_F(Listeners, ARevivedZombieHearsAgainButStaysInactive) {
    any->zymDoZombieReactors(true);
    EXPECT_TRUE(controller->notifiees().empty());
    any->zymDoZombieReactors(false);
    EXPECT_EQ(controller->notifiees().size(), 1U);
    EXPECT_FALSE(any->hasNotificationActive());
    EXPECT_FALSE(any->zymMarkedForDeletion());
}

} // namespace
