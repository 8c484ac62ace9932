// A deleted parent comes back from an end whose copy has lived on, with children that still have
// their old ids.

#include "Connection.h"
#include <support/Observer.h>

namespace {

using namespace Support;

using Adoption = LeakChecked;

/// The fan has state that its announcement does not carry.
void addController(Trees const& trees) {
    auto const controller =
        trees.controllers->fanControllerIs("c", "model", nullptr, Fru::GenerationId(1));
    addFan(*controller, 1)->expectedFanRpmRangeIs({40, 1, 2, 3, 4});
}

std::string controllersOf(Trees const& trees) {
    return dump(trees.controllers, trees.controllerStates);
}

void expectOnlyTheTwoRoots(Connection const& link) {
    EXPECT_EQ(link.first.demuxer()->reactors(), 2U);
    EXPECT_EQ(link.second.demuxer()->reactors(), 2U);
    EXPECT_THAT(link.failures, IsEmpty());
}

TEST_F(Adoption, ADriverMayMakeAStatusAtAnyMomentAfterTheManagerDeletedItsController) {
    for (int moment = 0; moment < 6; ++moment) {
        SCOPED_TRACE(moment);
        Trees const manager;
        Trees const driver;
        addController(manager);
        Connection link;
        link.share(manager.controllers, driver.controllers);
        link.second.publish(driver.controllerStates);
        link.first.mirror(manager.controllerStates);
        ASSERT_TRUE(link.run());

        auto copy = driver.controllers->fanController("c");
        manager.controllers->fanControllerDel("c");
        for (int turn = 0; turn < moment; ++turn)
            (turn % 2 == 0 ? link.first : link.second).pump();
        driver.controllerStates->fanControllerIs("c", std::exchange(copy, nullptr));
        link.second.pump();
        ASSERT_TRUE(link.run());
        EXPECT_EQ(controllersOf(manager), controllersOf(driver));

        auto const revived = driver.controllerStates->fanController("c")->config().get();
        revived->fanConfig(FanController::FanId(1))->expectedFanRpmRangeIs({41, 1, 2, 3, 4});
        ASSERT_TRUE(link.run());
        EXPECT_EQ(controllersOf(manager), controllersOf(driver)) << "the fan is still mirrored";

        driver.controllerStates->fanControllerDel("c");
        ASSERT_TRUE(link.run());
        expectOnlyTheTwoRoots(link);
    }
}

/// A manager writes the configuration and a driver the status; a viewer only reads both.
class Hub : public LeakChecked {
protected:
    void SetUp() override {
        addController(manager);
        toManager.first.mirror(hub.controllers);
        toManager.second.publish(manager.controllers);
        toDriver.share(hub.controllers, driver.controllers);
        toDriver.first.mirror(hub.controllerStates);
        toDriver.second.publish(driver.controllerStates);
        toViewer.first.publish(hub.controllers, Flag::readOnlyProxy);
        toViewer.first.publish(hub.controllerStates, Flag::readOnlyProxy);
        toViewer.second.mirror(viewer.controllers, Flag::readOnly);
        toViewer.second.mirror(viewer.controllerStates, Flag::readOnly);
        ASSERT_NO_FATAL_FAILURE(runAll());
    }

    /// All but the driver hear of the deletion, and give up the controller's id.
    void deleteTheController() {
        copy = driver.controllers->fanController("c");
        manager.controllers->fanControllerDel("c");
        ASSERT_TRUE(toManager.run());
        ASSERT_TRUE(toViewer.run());
    }

    void runAll() {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(toManager.run()) << "the manager's link";
            ASSERT_TRUE(toDriver.run()) << "the driver's link";
            ASSERT_TRUE(toViewer.run()) << "the viewer's link";
        }
    }

    void expectTheDriversStatusToReachTheViewer() {
        driver.controllerStates->fanControllerIs("c", std::exchange(copy, nullptr));
        toDriver.second.pump();
        ASSERT_NO_FATAL_FAILURE(runAll());
        EXPECT_EQ(controllersOf(viewer), controllersOf(driver));

        driver.controllerStates->fanControllerDel("c");
        ASSERT_NO_FATAL_FAILURE(runAll());
        expectOnlyTheTwoRoots(toDriver);
        expectOnlyTheTwoRoots(toViewer);
    }

    Trees const hub{}, manager{}, driver{}, viewer{};
    Connection toManager, toDriver, toViewer; ///< The hub is the first end of each.
    Ptr<FanController::SmbusControllerConfig> copy;
};

TEST_F(Hub, AReadOnlyPeerAdoptsTheFanOfAControllerThatAnotherPeerKept) {
    deleteTheController();
    expectTheDriversStatusToReachTheViewer();
}

TEST_F(Hub, AFanThatIsAdoptedDuringItsReleaseIsPassedOnWithItsState) {
    deleteTheController();
    toDriver.first.pump();
    toDriver.second.pump(); // The driver gives up the id too, so the hub's controller will die.
    expectTheDriversStatusToReachTheViewer();
}

// The viewer's program keeps its copy of the deleted controller, which is in no tree there. The
// hub's copy of the fan has gone to the copy of the controller that the driver sends back.
TEST_F(Hub, AFanLeavesAControllerThatTheProgramKeepsOutOfTheTrees) {
    auto const kept = viewer.controllers->fanController("c");
    deleteTheController();
    ASSERT_TRUE(kept->fanConfig(FanController::FanId(1)));
    expectTheDriversStatusToReachTheViewer();
    EXPECT_FALSE(kept->fanConfig(FanController::FanId(1)));
}

/// Throws from its callback, and again when it is told of that.
struct Thrower : FanController::SmbusControllerConfig::NotifieeConst {
    void onFanConfig(FanController::FanId) override { throw std::runtime_error("a fan went"); }
    void onNotificationException(Zym::AttributeId) override { throw std::runtime_error("again"); }
};

// An observer of the kept controller lets an exception out of the fan's leaving. The fan is adopted
// all the same, and the failure handler hears of the exception.
TEST_F(Hub, AFanLeavesAKeptControllerWholeWhenAnObserverOfThatThrows) {
    auto const kept = viewer.controllers->fanController("c");
    auto const thrower = make<Thrower>();
    thrower->notifierIs(kept);
    thrower->isRegisteredNotifieeIs(true);
    deleteTheController();
    driver.controllerStates->fanControllerIs("c", std::exchange(copy, nullptr));
    ASSERT_NO_FATAL_FAILURE(runAll());
    EXPECT_FALSE(kept->fanConfig(FanController::FanId(1)));
    EXPECT_EQ(controllersOf(viewer), controllersOf(driver));
    ASSERT_EQ(toViewer.failures.size(), 1U);
    EXPECT_EQ(toViewer.failures[0].reason, "again");
}

// The viewer passes the trees on as well, to a far viewer that may only read them. Its copy of the
// deleted controller lives on only until the far viewer answers its release, and in the meantime
// the driver's status brings it back. The far viewer may hear of the fan's new parent before the
// release, while its own copy of the old parent is held by nothing but the viewer's id for it.
TEST_F(Adoption, AFanLeavesAControllerThatLivesOnlyUntilItsReleaseIsAnswered) {
    for (bool const releaseGoesFirst : {true, false}) {
        SCOPED_TRACE(releaseGoesFirst);
        Trees const manager, hub, driver, viewer, far;
        addController(manager);
        Connection toManager, toDriver, toViewer, toFar;
        toManager.first.mirror(hub.controllers);
        toManager.second.publish(manager.controllers);
        toDriver.share(hub.controllers, driver.controllers);
        toDriver.first.mirror(hub.controllerStates);
        toDriver.second.publish(driver.controllerStates);
        toViewer.share(hub.controllers, viewer.controllers);
        toViewer.share(hub.controllerStates, viewer.controllerStates);
        auto const protect = [&](auto const& original, auto const& copy) {
            toFar.first.publish(original, Flag::readOnlyProxy);
            toFar.second.mirror(copy, Flag::readOnly);
        };
        protect(viewer.controllers, far.controllers);
        protect(viewer.controllerStates, far.controllerStates);
        auto const links = {&toManager, &toDriver, &toViewer, &toFar};
        for (int round = 0; round < 3; ++round)
            for (auto* const link : links)
                ASSERT_TRUE(link->run());

        auto copy = driver.controllers->fanController("c");
        manager.controllers->fanControllerDel("c");
        ASSERT_TRUE(toManager.run());
        ASSERT_TRUE(toViewer.run());
        if (releaseGoesFirst)
            toFar.first.pump(); // The far viewer does not read the release yet.
        driver.controllerStates->fanControllerIs("c", std::exchange(copy, nullptr));
        ASSERT_TRUE(toDriver.run());
        ASSERT_TRUE(toViewer.run());
        for (int round = 0; round < 2; ++round)
            for (auto* const link : links)
                ASSERT_TRUE(link->run()) << link->first.error() << link->second.error();
        EXPECT_EQ(controllersOf(viewer), controllersOf(driver));
        EXPECT_EQ(controllersOf(far), controllersOf(driver));
        for (auto* const link : links)
            EXPECT_THAT(link->failures, IsEmpty());
    }
}

TEST_F(Adoption, AnOrphanIsTakenAsItIsAndHeardOfAsANewMember) {
    SharedSlots link;
    auto const original = link.here->slotConfigIs("slot");
    original->readyIs(true);
    ASSERT_TRUE(link.connect());
    auto const orphan = link.there->slotConfig("slot");
    link.here->slotConfigDel("slot");
    ASSERT_TRUE(link.run());

    std::vector<Zym::Name> heard;
    auto const observer =
        onSlotConfig(link.there, [&](auto const& name) { heard.push_back(name); });
    link.inject({idOn(link.first, link.here), Fan::Config::Schema::SlotConfig::id,
                 bytesOf("slot", idOn(link.first, original)), announcement});
    ASSERT_TRUE(link.run());
    EXPECT_EQ(link.there->slotConfig("slot"), orphan);
    EXPECT_EQ(orphan->parent(), link.there);
    EXPECT_TRUE(orphan->ready());
    EXPECT_THAT(heard, ElementsAre("slot"));
    observer->notifierIs(nullptr);
}

TEST_F(Adoption, AnOrphanIsNotTakenForAMemberOfAnotherKey) {
    SharedSlots link;
    auto const original = link.here->slotConfigIs("slot");
    ASSERT_TRUE(link.connect());
    auto const orphan = link.there->slotConfig("slot");
    link.here->slotConfigDel("slot");
    ASSERT_TRUE(link.run());

    link.inject({idOn(link.first, link.here), Fan::Config::Schema::SlotConfig::id,
                 bytesOf("other", idOn(link.first, original)), announcement});
    link.second.pump();
    EXPECT_FALSE(link.second.isOpen());
    EXPECT_THAT(link.second.error().c_str(), HasSubstr("another one's id"));
    EXPECT_TRUE(link.there->slotConfig().empty());
    EXPECT_FALSE(orphan->parent());
}

TEST_F(Adoption, AnOrphanTakesThePlaceOfAMemberThatThePeerNoLongerHas) {
    SharedSlots link;
    auto const slot = link.here->slotConfigIs("slot");
    slot->readyIs(true);
    ASSERT_TRUE(link.connect());
    link.here = nullptr;
    auto const old = slot->parent();
    ASSERT_TRUE(link.run());

    link.here = Fan::configFactory("slots");
    link.here->slotConfigIs("slot");
    link.first.publish(link.here);
    ASSERT_TRUE(link.run());
    link.here = nullptr;
    link.first.publish(old);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(old));
}

TEST_F(Adoption, NeitherAnotherParentsChildNorARootIsTaken) {
    for (auto const& [name, error] : {std::pair("child", "still has a parent"),
                                      {"published", "root of the link"},
                                      {"mirrored", "root of the link"}}) {
        SCOPED_TRACE(name);
        SharedSlots link;
        auto const parent = Fan::configFactory("parent");
        std::map<std::string, Ptr<Fan::SlotConfig>> const slots = {
            {"child", parent->slotConfigIs("child")},
            {"published", make<Fan::SlotConfig>("published")},
            {"mirrored", make<Fan::SlotConfig>("mirrored")}};
        auto const original = make<Fan::SlotConfig>("mirrored");
        link.second.publish(parent);
        link.second.publish(slots.at("published"));
        link.share(original, slots.at("mirrored"));
        ASSERT_TRUE(link.connect());

        link.inject({idOn(link.first, link.here), Fan::Config::Schema::SlotConfig::id,
                     bytesOf(name, idOn(link.second, slots.at(name))), announcement});
        link.second.pump();
        EXPECT_FALSE(link.second.isOpen());
        EXPECT_THAT(link.second.error().c_str(), HasSubstr(error));
        EXPECT_TRUE(link.there->slotConfig().empty());
        EXPECT_EQ(slots.at("child")->parent(), parent);
    }
}

} // namespace
