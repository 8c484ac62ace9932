// A pump returns, and a link that has work left says so and gets it done.

#include "Connection.h"
#include <support/Observer.h>

#include <unistd.h>

namespace {

using namespace Support;
using testing::Contains;
using testing::Field;

using Progress = LeakChecked;

/// Ends the process if a loop that calls nothing of the test's does not end.
struct Deadline {
    Deadline() { alarm(5); }
    ~Deadline() { alarm(0); }
};

Zym::Name tooLongToAnnounce() {
    return Zym::Name(std::string(Zym::NboAttrLog::maxRecordSize, 'n'));
}

TEST_F(Progress, AMemberThatAnObserverPutsBackOutlastsTheEndThatDeletedIt) {
    struct Case {
        char const* whyItIsNotAnnounced;
        void (*resynchronise)(SharedSlots&);
    };
    Case const cases[] = {
        {"the buffer is full",
         [](SharedSlots& link) {
             auto const filler = Fan::statusFactory("filler");
             auto const capacity = std::exchange(link.toFirst->capacity, 0);
             link.second.publish(filler);
             link.share(link.here, link.there);
             EXPECT_TRUE(link.settle());
             link.toFirst->capacity = capacity;
             EXPECT_TRUE(link.run());
             EXPECT_EQ(dump(link.here), dump(link.there));
         }},
        {"the mirror is read-only",
         [](SharedSlots& link) {
             link.first.publish(link.here);
             link.second.mirror(link.there, Flag::readOnly);
             EXPECT_TRUE(link.run());
         }},
        {"the sync mode is changing",
         [](SharedSlots& link) {
             link.here->slotConfigIs("wanted");
             EXPECT_TRUE(link.connect());
             for (std::uint32_t const mode :
                  {Zym::StreamAdapter::synchronising, Zym::StreamAdapter::synchronised})
                 link.inject({idOn(link.first, link.here), Zym::AttrId::syncMode, bytesOf(mode)});
             EXPECT_TRUE(link.run());
         }},
    };
    for (auto const& [why, resynchronise] : cases) {
        SCOPED_TRACE(why);
        SharedSlots link(oneRecord);
        link.there->slotConfigIs("wanted");
        int deletions = 0;
        auto const keeper = onSlotConfig(link.there, [&](Zym::Name const& name) {
            if (!link.there->slotConfig(name) && ++deletions < 100) // It gives up, not to hang.
                link.there->slotConfigIs(name);
        });
        resynchronise(link);
        EXPECT_EQ(deletions, 1);
        EXPECT_TRUE(link.there->slotConfig("wanted"));
        keeper->notifierIs(nullptr);
    }
}

/// Whether the adapter is left from a remount, and whether its child is referred to.
struct StrayAdapter : LeakChecked, testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(StrayAdapter, GetsAnIdWhenItsChildIsAnnounced) {
    auto const [isLeftFromARemount, isReferredTo] = GetParam();
    Deadline const deadline;
    Trees const here;
    Trees const there;
    Connection link;
    link.share(here.slotStates, there.slotStates);
    ASSERT_TRUE(link.run());

    auto const& out = link.first.demuxer()->out();
    auto const slot = here.slots->slotConfigIs("slot");
    slot->diagsModeIs(true);
    Ptr<Zym::StreamAdapter> stray;
    if (isLeftFromARemount) {
        link.share(here.slots, there.slots);
        ASSERT_TRUE(link.run());
        adapterOn(link.first, here.slots)->doRemountSelf(out);
        stray = slot->zymNboAttrLogSaDel(out);
    } else {
        stray = slot->zymNboAttrLogSaIs({}, 1, out, nullptr);
        link.share(here.slots, there.slots);
    }
    if (isReferredTo) // As an argument, for which a record is abandoned and written again.
        here.slotStates->slotStatusIs("slot", slot);
    ASSERT_TRUE(link.run());
    ASSERT_EQ(Dump::of(there.roots()), Dump::of(here.roots()));

    there.slots->slotConfig("slot")->readyIs(true);
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(slot->ready());
}

INSTANTIATE_TEST_SUITE_P(Progress, StrayAdapter, testing::Combine(testing::Bool(), testing::Bool()),
                         [](auto const& test) {
                             return std::string(std::get<0>(test.param) ? "Remounted" : "Early") +
                                    (std::get<1>(test.param) ? "AndReferredTo" : "");
                         });

TEST_F(Progress, AReferenceToAMemberTooLargeToAnnounceIsReportedAndSkipped) {
    using Schema = Fan::Config::Schema;
    SharedSlots link;
    auto const tray = link.here->supportedFanTrayIs(tooLongToAnnounce());
    link.here->fanIdToFanTrayIs(1, tray);
    link.here->defaultFanTrayIs(tray);
    link.here->slotConfigIs("later");
    ASSERT_TRUE(link.connect());

    EXPECT_TRUE(link.there->slotConfig("later"));
    EXPECT_THAT(link.failures, Contains(Field(&Failure::attribute, Schema::FanIdToFanTray::id)));
    EXPECT_THAT(link.failures, Contains(Field(&Failure::attribute, Schema::DefaultFanTray::id)));
    EXPECT_EQ(link.first.demuxer()->flowOuts(), 0U);
}

TEST_F(Progress, AWaitingFlowGoesOnWhenItsTargetLeavesItsTreeOrItsReferenceIsCleared) {
    using Change = void (*)(SharedSlots&, Fan::Config & catalogue);
    Change const changes[] = {
        [](SharedSlots&, Fan::Config& catalogue) { catalogue.supportedFanTrayDel("tray"); },
        [](SharedSlots& link, Fan::Config&) { link.here->defaultFanTrayIs(nullptr); },
        [](SharedSlots& link, Fan::Config&) {
            Zym::FlagScope const muted(*adapterOn(link.first, link.here), Flag::muted);
            link.here->defaultFanTrayIs(nullptr);
        },
        [](SharedSlots& link, Fan::Config&) {
            auto const adapter = adapterOn(link.first, link.here);
            adapter->hasNotificationActiveIs(false);
            link.here->defaultFanTrayIs(nullptr);
            adapter->hasNotificationActiveIs(true);
        },
    };
    for (auto const& change : changes) {
        SCOPED_TRACE(&change - changes);
        SharedSlots link;
        auto const catalogue = Fan::configFactory("not on the link");
        link.here->defaultFanTrayIs(catalogue->supportedFanTrayIs("tray"));
        link.here->slotConfigIs("later");
        ASSERT_TRUE(link.connect());
        ASSERT_FALSE(link.there->slotConfig("later"));

        change(link, *catalogue);
        EXPECT_TRUE(link.first.wantsToWrite());
        ASSERT_TRUE(link.run());
        EXPECT_EQ(dump(link.there), dump(link.here));
    }
}

TEST_F(Progress, AnEntityWhoseAdapterHasNotificationOffCanBeReferredTo) {
    SharedSlots link;
    auto const tray = link.here->supportedFanTrayIs("tray");
    ASSERT_TRUE(link.connect());
    adapterOn(link.first, tray)->hasNotificationActiveIs(false);
    link.here->defaultFanTrayIs(tray);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

TEST_F(Progress, ARecordThatWasNeverCompletedKeepsNoId) {
    using namespace FanController;
    using Cooling = Environment::Cooling::FanConfig;
    static constexpr auto addFanOf = [](auto const& controller, std::uint8_t id,
                                        Ptr<Cooling> const& cooling,
                                        Ptr<Gpio::PinStatus> const& pin) {
        controller->fanConfigIs("fan", FanId(id), FanConfigGroupId(0), 1, 2, cooling, nullptr,
                                false, 0, 0, pin);
    };
    auto const offLink = make<SmbusControllerStatus>("not on the link", nullptr);
    std::array const own{makeController(), makeController()};
    std::array const copy{makeController(), makeController()};
    for (auto const& controller : own)
        addFanOf(controller, 1, make<Cooling>("cooling"), nullptr);
    Connection link;
    link.share(own[0], copy[0]);
    link.second.publish(own[1]);
    link.first.mirror(copy[1]);
    ASSERT_TRUE(link.run());

    // Each end's announcement names what the other is about to release, and then has to wait.
    for (auto const end : {0U, 1U})
        addFanOf(own[end], 2, copy[1 - end]->fanConfig(FanId(1))->fanEnvConfig(),
                 offLink->gpioIs("on", Gpio::PinId(1), 1));
    ASSERT_TRUE(link.run());
    for (auto const& controller : own)
        controller->fanConfigDel(FanId(1));
    EXPECT_TRUE(link.run());
}

TEST_F(Progress, WhatAHandlerWritesDuringATransferIsSent) {
    SharedSlots link(oneRecord);
    link.here->fanIdToFanTrayIs(1, make<Fan::SupportedFanTray>(tooLongToAnnounce()));
    link.first.failureHandlerIs([&](Failure const&) {
        link.here->fanIdToFanTrayIs(1, link.here->supportedFanTrayIs("short"));
    });
    ASSERT_TRUE(link.connect());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

TEST_F(Progress, AHandlerThatThrowsHidesNoChangeFromAnotherLink) {
    SharedSlots link;
    ASSERT_TRUE(link.connect());
    Connection refusing;
    refusing.first.publish(link.here, Flag::readOnly);
    refusing.first.failureHandlerIs([](Failure const&) { throw std::runtime_error("no"); });
    EXPECT_THROW(link.here->slotConfigIs("slot"), std::runtime_error);
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(link.there->slotConfig("slot"));
}

TEST_F(Progress, WhatAHandlerWritesIsNotTakenForTheRecordThatAnotherLinkApplies) {
    SharedSlots link;
    ASSERT_TRUE(link.connect());
    Connection refusing;
    refusing.first.publish(link.there, Flag::readOnly);
    refusing.first.failureHandlerIs([&](Failure const&) { link.there->slotConfigIs("alarm"); });
    auto const slot = link.here->slotConfigIs("slot");
    slot->readyIs(true);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(link.here->slotConfig("slot"), slot);
    EXPECT_EQ(dump(link.there), dump(link.here));
}

TEST_F(Progress, AMemberThatIsAddedHereDuringATransferStaysAlthoughItIsOnlyOwed) {
    constexpr auto slotConfig = Fan::Config::Schema::SlotConfig::id;
    SharedSlots link(oneRecord);
    ASSERT_TRUE(link.connect());
    link.inject(markerOf(idOn(link.first, link.here), slotConfig, begins));
    ASSERT_TRUE(link.run());
    link.there->supportedFanTrayIs("fills the buffer");
    link.there->slotConfigIs("owed");
    link.inject(markerOf(idOn(link.first, link.here), slotConfig, ends));
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(link.here->slotConfig("owed"));
}

TEST_F(Progress, TheRecordsBehindAHandlerThatThrewAreWorkToDo) {
    SharedSlots link;
    auto const unexpected = Fan::statusFactory("unexpected");
    link.second.creationHandlerIs([](auto const&) { throw std::runtime_error("from a handler"); });
    link.first.publish(unexpected);
    link.here->slotConfigIs("slot");
    link.share(link.here, link.there);
    link.first.pump();
    EXPECT_THROW(link.second.pump(), std::runtime_error);

    EXPECT_TRUE(link.second.wantsToWrite());
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

TEST_F(Progress, WhateverAHandlerThrowsInAFlushClosesTheLinkWithAnError) {
    using Handler = Zym::NboAttrLog::Demuxer::FailureHandler;
    for (auto const& [handler, error] : std::vector<std::pair<Handler, char const*>>{
             {[](Failure const&) { throw std::runtime_error("no"); }, "a flow failed: no"},
             {[](Failure const&) { throw 7; }, "a flow failed: unknown exception"}}) {
        SharedSlots link;
        link.first.failureHandlerIs(handler);
        link.here->supportedFanTrayIs(tooLongToAnnounce());
        link.share(link.here, link.there);
        link.first.pump();
        EXPECT_FALSE(link.first.isOpen());
        EXPECT_EQ(link.first.error(), error);
    }
}

TEST_F(Progress, WaitingReferencesAreNotTriedAgainWithoutReason) {
    SharedSlots link;
    auto const elsewhere = makeController();
    auto const waiting = link.here->slotConfigIs("waiting");
    waiting->ecbFanOnConfigIs(addPin(*elsewhere, 1));
    auto const other = link.here->slotConfigIs("other");
    ASSERT_TRUE(link.connect());

    auto const reads = waiting->accessCount(); // Each attempt reads the reference.
    other->readyIs(true);
    link.there->slotConfig("other")->diagsModeIs(true);
    ASSERT_TRUE(link.settle());
    EXPECT_EQ(waiting->accessCount(), reads);

    waiting->readyIs(true);
    link.there->slotConfig("waiting")->ecbFanOnConfigIs(make<Gpio::PinConfig>(
        "1", "pin", Gpio::PinId(1), 1_u8, Gpio::PinConfig::activeLow, Gpio::PinConfig::input, 0U));
    ASSERT_TRUE(link.run());
    EXPECT_EQ(link.first.demuxer()->flowOuts(), 0U);
}

TEST_F(Progress, AMutedFlowGoesOnWhenTheFlagIsCleared) {
    SharedSlots link;
    link.here->slotConfigIs("slot");
    link.first.publish(link.here, Flag::muted);
    link.second.mirror(link.there);
    ASSERT_TRUE(link.run());
    adapterOn(link.first, link.here)->zym_bitSet().flagIs(Flag::muted, false);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

} // namespace
