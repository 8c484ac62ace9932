// What `publish` and `mirror` promise: the whole state, in the right root, with the given access.

#include "Connection.h"

namespace {

using namespace Support;
using namespace FanController;

using Sharing = LeakChecked;

// A fan configuration without a parent, so that a test can publish or mirror it as a root. The
// name is the same each time, so two of them differ in key by their id alone. The group serves as
// a setting that shows whose value won.
Ptr<FanConfig> loneFan(std::uint8_t id, std::uint8_t group, unsigned maxRpm = 9000) {
    return make<FanConfig>("lone", "fan", FanId(id), FanConfigGroupId(group), maxRpm, 2_u8, nullptr,
                           nullptr, false, 0_u8, 0_u8, nullptr);
}

// The alert setting goes in through its setter, after construction. It gives the two ends
// different contents, so that a write to the wrong sensor would show in a dump.
Ptr<TempSensorConfig> loneSensor(std::uint8_t id, bool alertDisabled) {
    auto sensor = make<TempSensorConfig>(TempSensorId(id), nullptr, nullptr);
    sensor->alertDisabledIs(alertDisabled);
    return sensor;
}

/// Has `sent` sent again over `link` while the adapter of the slot of `received` has notification
/// off, and expects the slot and its adapter to be the same ones afterwards.
void resendWhileQuiet(Connection& link, Ptr<Fan::Config> const& sent,
                      Ptr<Fan::Config> const& received) {
    // The slot and its adapter are taken before the resend, so that the checks at the end compare
    // identity. A slot that was deleted and made again with equal contents would fail them.
    auto const member = received->slotConfig("slot");
    auto const quiet = adapterOn(link.second, member);
    quiet->hasNotificationActiveIs(false);
    adapterOn(link.first, sent)->doThis();
    // The result is kept and asserted only after notification is on again, as a failed assertion
    // returns at once and would leave the adapter quiet.
    auto const rested = link.run();
    quiet->hasNotificationActiveIs(true);
    ASSERT_TRUE(rested);
    EXPECT_EQ(received->slotConfig("slot"), member);
    EXPECT_EQ(adapterOn(link.second, member), quiet);
}

// Each case makes the slot "slot" and sets it ready on the publisher's side, then has it announced
// by another route than the flow's own turn. The mirror must end with the same dump, so an
// announcement that came without the ready setting would fail.
TEST_F(Sharing, AChildThatIsAnnouncedOutsideAFlushBringsTheStateThatItHas) {
    // The buffer has room again, but the flow has not had its turn.
    static constexpr auto addOwedSlot = [](SharedSlots& link) {
        // On a link made with `oneRecord` the tray takes up the room, which leaves the slot after
        // it owed. The single `pump()` then makes room without announcing the slot.
        link.here->supportedFanTrayIs("fills the buffer");
        link.here->slotConfigIs("slot")->readyIs(true);
        link.first.pump();
    };
    struct Case {
        char const* name;
        // A plain function pointer takes only lambdas without captures. `addOwedSlot` is static,
        // so the lambdas below can name it without capturing it.
        void (*addSlot)(SharedSlots&);
    };
    Case const cases[] = {
        {"set between the halves of an insertion",
         [](SharedSlots& link) {
             // `newSlotConfig` makes the member and `slotConfigNotify` tells of it. The setting
             // changes between the two, so the later announcement has to carry it.
             link.here->newSlotConfig("slot")->readyIs(true);
             link.here->slotConfigNotify("slot");
         }},
        {"owed, then notified",
         [](SharedSlots& link) {
             addOwedSlot(link);
             link.here->slotConfigNotify("slot");
         }},
        {"owed, then serialised",
         [](SharedSlots& link) {
             addOwedSlot(link);
             adapterOn(link.first, link.here)->zymInstantiateSerialize();
         }},
    };
    for (auto const& [name, addSlot] : cases) {
        SCOPED_TRACE(name);
        SharedSlots link(oneRecord);
        ASSERT_TRUE(link.connect());
        addSlot(link);
        ASSERT_TRUE(link.run());
        EXPECT_EQ(dump(link.there), dump(link.here));
    }
}

// Both fans have the same name and id, so they count as one root, and only the group differs: the
// copy's 7 has to become 3.
TEST_F(Sharing, AMirroredRootTakesTheSettingsOfItsCreationRecordWithoutAnEcho) {
    Connection link;
    auto const original = loneFan(1, 3);
    auto const copy = loneFan(1, 7);
    link.share(original, copy);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(copy->configGroupId().value(), 3);
    // The mirror's end has written no record at all, so taking the 3 was not sent back as if it
    // were a change of its own.
    EXPECT_EQ(link.second.demuxer()->out()->recordsWritten(), 0U);
}

// The originals differ in maxRpm, 100 against 9000, and that is what the one failure names. The
// expected range is there to show that a setting which can be taken still arrives beside it.
TEST_F(Sharing, WhatAMirroredRootCannotTakeOfItsCreationRecordIsReported) {
    Connection link;
    auto const original = loneFan(1, 3, 100);
    original->expectedFanRpmRangeIs({40, 1, 2, 3, 4});
    auto const copy = loneFan(1, 3);
    link.share(original, copy);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(copy->expectedFanRpmRange().size(), 1U);
    ASSERT_EQ(link.failures.size(), 1U);
    EXPECT_THAT(link.failures[0].reason.c_str(), HasSubstr("maxRpm"));
}

// With `readOnlyProxy` given to `mirror`, this end refuses what the peer writes: the group stays 7
// rather than becoming 3, and the refusal is reported.
TEST_F(Sharing, AMirrorThatRefusesThePeersWritesKeepsItsSettings) {
    Connection link;
    auto const copy = loneFan(1, 7);
    auto const original = loneFan(1, 3);
    link.first.publish(original);
    link.second.mirror(copy, Flag::readOnlyProxy);
    // This root is mirrored without the flag, and the other end publishes nothing for it.
    link.second.mirror(Fan::configFactory("writable")); // The link takes creation records.
    ASSERT_TRUE(link.run());
    EXPECT_EQ(copy->configGroupId().value(), 7);
    ASSERT_FALSE(link.failures.empty());
    EXPECT_THAT(link.failures[0].reason.c_str(), HasSubstr("readonly"));
}

// In each case the two roots are of one type but have different ids. The mirrored one must stay as
// it was, and the published one must arrive as a new entity through the creation handler.
TEST_F(Sharing, ARootWithAnotherKeyIsNotTheMirroredOne) {
    struct Case {
        char const* difference;
        Ptr<Zym::Entity> published, mirrored;
    };
    Case const cases[] = {
        {"the key of a sensor, which has no name", loneSensor(2, true), loneSensor(1, false)},
        {"the key of a fan", loneFan(2, 3), loneFan(1, 7)},
    };
    for (auto const& [difference, published, mirrored] : cases) {
        SCOPED_TRACE(difference);
        Connection link;
        std::vector<Ptr<Zym::Entity>> created;
        link.second.creationHandlerIs([&](auto const& entity) { created.push_back(entity); });
        // Dumped before the roots are shared, so that any setting taken over from the published
        // one would show.
        auto const before = dump(mirrored);
        link.share(published, mirrored);
        ASSERT_TRUE(link.run());
        EXPECT_EQ(dump(mirrored), before);
        // The dump of the whole list equals that of one entity, so the handler was called with the
        // published root and nothing besides.
        EXPECT_EQ(Dump::of(created), dump(published));
    }
}

// The name is taken for as long as the older root lives, not for as long as the link does. Once
// the older one is gone, the same mirror takes the contents of its namesake: "old" goes and
// "fresh" comes.
TEST_F(Sharing, ARootIsRefusedWhileAnOlderOneOfItsTypeAndNameLives) {
    SharedSlots link;
    link.here->slotConfigIs("old");
    ASSERT_TRUE(link.connect());
    auto const fresh = Fan::configFactory("slots");
    fresh->slotConfigIs("fresh");
    EXPECT_THROW(link.first.publish(fresh), Zym::NameInUseException);

    // This drops the reference that kept the older root alive. Without it the second `publish`
    // would throw like the first.
    link.here = nullptr;
    link.first.publish(fresh);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(fresh));
}

// The mirror "copy" is referred to by a status on its own side when the publisher replaces the
// original by another controller of the same key. The mirror cannot stand for the new one then,
// and exactly one failure says so.
TEST_F(Sharing, ANamesakeThatFindsTheMirrorStillInUseIsReported) {
    auto original = makeController();
    auto const copy = makeController();
    auto const states = FanController::statusFactory("states");
    Connection link;
    link.share(original, copy);
    link.second.publish(states);
    ASSERT_TRUE(link.run());

    states->fanControllerIs("c", copy); // It crosses the release.
    // The right side is evaluated first, so both controllers exist for a moment. The old one has
    // lost this reference by the time of `publish`, which would otherwise refuse a second root of
    // its type and name.
    original = makeController();
    link.first.publish(original);
    ASSERT_TRUE(link.run());
    ASSERT_EQ(link.failures.size(), 1U);
    EXPECT_THAT(link.failures[0].reason.c_str(), HasSubstr("still in use"));
}

// The copy was made by a link that is gone, so on the new link its controller has no counterpart
// until the manager's root arrives. A reference sent before that could not lead the manager to its
// own controller.
TEST_F(Sharing, AReferenceIntoAMirrorWaitsForThePeersRootAlthoughAnEarlierLinkMadeIt) {
    Trees const manager, driver;
    auto const original =
        manager.controllers->fanControllerIs("c", "model", nullptr, Fru::GenerationId(1));
    // Declared outside the block, so that the copy outlives the link that made it.
    Ptr<Config> copy;
    {
        Connection earlier;
        earlier.second.creationHandlerIs([&](auto const& root) {
            copy = Zym::narrow<Config>(root);
            earlier.second.mirror(copy); // Too late to do anything.
        });
        earlier.first.publish(manager.controllers);
        ASSERT_TRUE(earlier.run());
        EXPECT_THAT(earlier.failures, IsEmpty());
    }
    driver.controllerStates->fanControllerIs("c", copy->fanController("c"));
    Connection link;
    link.share(manager.controllers, copy);
    link.second.publish(driver.controllerStates);
    link.first.mirror(manager.controllerStates);
    link.second.pump(); // Before anything has come from the manager.
    ASSERT_TRUE(link.run());
    // Compares pointers: the status that came back refers to the manager's own controller, not to
    // another one with equal contents.
    EXPECT_EQ(manager.controllerStates->fanController("c")->config(), original);
}

// The tray is marked as a mirror on the first end, but the second end publishes nothing for it. If
// the reference to it were held back until the peer sent it, the two dumps would differ.
TEST_F(Sharing, AReferenceToAMirrorItselfDoesNotWaitForAPeerThatMayNeverSendIt) {
    SharedSlots link;
    link.here->defaultFanTrayIs(make<Fan::SupportedFanTray>("loose"));
    link.first.mirror(link.here->defaultFanTray());
    ASSERT_TRUE(link.connect());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

// The tree is shared without access bits first and published again with one, which must then hold
// for the controller and for its fan and pin as well.
TEST_F(Sharing, AccessBitsReachTheWholeOfATreeThatIsOnTheLinkAlready) {
    for (auto const bit : {Flag::readOnlyProxy, Flag::readOnly}) {
        SCOPED_TRACE(bit);
        Trees const here;
        Trees const there;
        auto const controller =
            here.controllers->fanControllerIs("c", "model", nullptr, Fru::GenerationId(1));
        addFan(*controller, 1);
        addPin(*controller, 1);
        Connection link;
        link.share(here.controllers, there.controllers);
        ASSERT_TRUE(link.run());
        link.first.publish(here.controllers, bit);

        // `readOnly` stops the changes made at the publisher, `readOnlyProxy` those made at the
        // mirror. So the side that writes, and the side that must stay unchanged, swap with the
        // bit.
        auto const& writer = bit == Flag::readOnly ? here : there;
        auto const& other = bit == Flag::readOnly ? there : here;
        auto const before = dump(other.controllers);
        auto const written = writer.controllers->fanController("c");
        written->readyIs(true);
        written->fanConfig(FanId(1))->configGroupIdIs(FanConfigGroupId(5));
        written->gpio(Gpio::PinId(1))->directionIs(Gpio::PinConfig::input);
        ASSERT_TRUE(link.run());
        EXPECT_EQ(dump(other.controllers), before);
        // One failure for each of the three writes: to the controller, to its fan and to its pin.
        EXPECT_EQ(link.failures.size(), 3U);
    }
}

// The tray is only referred to by the protected tree, not a member of it. The peer tries to change
// it in two ways: by having the writable root adopt it, and by writing its model name.
TEST_F(Sharing, AProtectedTreeProtectsWhatItRefersToAlsoFromAdoption) {
    SharedSlots link;
    link.here->defaultFanTrayIs(make<Fan::SupportedFanTray>("loose"));
    auto const writable = Fan::configFactory("writable");
    link.first.publish(writable);
    ASSERT_TRUE(link.connect());
    link.first.publish(link.here, Flag::readOnlyProxy);

    auto const before = dump(link.here);
    // A handmade record that tells the first end that the tray with this id is now the member
    // "loose" of the writable root. It goes straight into the bytes on their way to that end.
    auto const adoption =
        framed({idOn(link.first, writable), Fan::Config::Schema::SupportedFanTray::id,
                bytesOf("loose", idOn(link.first, link.here->defaultFanTray())), announcement});
    link.toFirst->bytes.assign(adoption.begin(), adoption.end());
    link.there->defaultFanTray()->modelNameIs("changed");
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.here), before);
    EXPECT_FALSE(link.here->defaultFanTray()->parent());
    // One failure for the adoption and one for the model name.
    EXPECT_EQ(link.failures.size(), 2U);
}

// Protecting a mirror that is on the link already must refuse the peer's later changes, yet let
// the mirror's own changes through.
TEST_F(Sharing, AMirrorThatIsProtectedLaterStaysSoAndIsNotLeftMuted) {
    SharedSlots link;
    link.here->slotConfigIs("slot");
    ASSERT_TRUE(link.connect());
    auto const root = idOn(link.first, link.here);
    auto const other = Fan::configFactory("other");
    link.second.publish(other); // So that the link takes creation records.
    // A marker that begins the slot collection, with none that ends it, so the mirror is protected
    // in the middle of receiving that collection.
    link.inject(markerOf(root, Fan::Config::Schema::SlotConfig::id, begins));
    ASSERT_TRUE(link.run());

    link.second.publish(link.there, Flag::readOnlyProxy);
    // This end's own write still has to reach the publisher.
    link.there->slotConfig("slot")->readyIs(true);
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(link.here->slotConfig("slot")->ready());

    // The new root has the same name but no slot. An unprotected mirror would follow it and lose
    // "slot"; this one keeps it.
    link.here = Fan::configFactory("slots");
    link.first.publish(link.here);
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(link.there->slotConfig("slot"));
}

// Source, relay and far end form a chain. The tray reaches the far end through the referrer, which
// is not protected, and only later becomes a member of the relay's protected slots. From then on
// the far end must not be able to change it.
TEST_F(Sharing, WhatAProtectedTreeAdoptsIsProtected) {
    Connection upstream;
    Connection downstream;
    Trees const source, relay, far;
    auto const tray = make<Fan::SupportedFanTray>("tray");
    auto const referrer = Fan::configFactory("referrer");
    referrer->defaultFanTrayIs(tray);
    // The first copy stands at the relay, as mirror upstream and original downstream; the second
    // stands at the far end.
    std::array const copies{Fan::configFactory("referrer"), Fan::configFactory("referrer")};
    upstream.share(source.slots, relay.slots);
    upstream.share(referrer, copies[0]);
    downstream.share(copies[0], copies[1]);
    downstream.first.publish(relay.slots, Flag::readOnlyProxy);
    downstream.second.mirror(far.slots);
    // Upstream runs first, since downstream can pass on only what the relay has by then.
    ASSERT_TRUE(upstream.run() && downstream.run());

    // The record uses the ids of the upstream publisher, whose own tree does not adopt the tray.
    // Only the relay and what lies behind it see the adoption.
    upstream.inject({idOn(upstream.first, source.slots), Fan::Config::Schema::SupportedFanTray::id,
                     bytesOf("tray", idOn(upstream.first, tray)), announcement});
    ASSERT_TRUE(upstream.run() && downstream.run());
    far.slots->supportedFanTray("tray")->modelNameIs("changed");
    ASSERT_TRUE(downstream.run());
    EXPECT_EQ(relay.slots->supportedFanTray("tray")->modelName(), "");
}

/// Whether it protects that tree, or the one that refers to it.
struct Relay : LeakChecked, testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Sharing, Relay, testing::Bool());

// Downstream shares only the statuses. The controllers get there because a status refers to one of
// them, and must be protected whether the bit is given to their own tree or to that of the
// statuses.
TEST_P(Relay, ProtectsATreeThatReferencesHavePulledOntoTheLink) {
    Trees const source;
    source.controllerStates->fanControllerIs(
        "c", source.controllers->fanControllerIs("c", "model", nullptr, Fru::GenerationId(1)));
    Connection upstream;
    std::vector<Ptr<Zym::Entity>> relayed;
    upstream.second.creationHandlerIs([&](auto const& root) { relayed.push_back(root); });
    upstream.first.publish(source.controllers);
    upstream.first.publish(source.controllerStates);
    ASSERT_TRUE(upstream.run());
    // The roots come in the order in which they were published: the controllers at 0, the statuses
    // at 1.
    ASSERT_EQ(relayed.size(), 2U);

    Trees const far;
    Connection downstream;
    downstream.second.mirror(far.controllers);
    downstream.share(relayed[1], far.controllerStates);
    ASSERT_TRUE(downstream.run());
    ASSERT_TRUE(far.controllers->fanController("c"));
    downstream.first.publish(relayed[GetParam() ? 0 : 1], Flag::readOnlyProxy);

    far.controllers->fanController("c")->readyIs(true);
    ASSERT_TRUE(downstream.run());
    // Upstream runs too, so that a write the relay let through would get as far as the source and
    // be seen there.
    ASSERT_TRUE(upstream.run());
    EXPECT_FALSE(source.controllers->fanController("c")->ready());
    EXPECT_EQ(downstream.failures.size(), 1U);
}

// Sending the tree again must not replace a slot whose adapter is quiet, and a change after that
// must still arrive.
TEST_F(Sharing, AMemberWhoseAdapterIsQuietIsTheSameOneWhenItsTreeIsSentAgain) {
    SharedSlots link;
    link.here->slotConfigIs("slot")->readyIs(true);
    ASSERT_TRUE(link.connect());
    ASSERT_NO_FATAL_FAILURE(resendWhileQuiet(link, link.here, link.there));

    link.here->slotConfig("slot")->readyIs(false);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(dump(link.there), dump(link.here));
}

// The relay's slot has an adapter on each of two links, and only the upstream one is quiet. The
// resend has to find the slot by that one, and not stop at the downstream adapter.
TEST_F(Sharing, AMemberWhoseAdapterIsQuietOnOneOfItsLinksIsFoundPastThatOfTheOther) {
    Connection upstream;
    Connection downstream;
    auto const source = Fan::configFactory("slots");
    auto const relay = Fan::configFactory("slots");
    auto const far = Fan::configFactory("slots");
    auto const before = Fan::configFactory("before");
    source->slotConfigIs("slot")->readyIs(true);
    upstream.share(source, relay);
    downstream.first.publish(before); // The member has another id on each link.
    downstream.share(relay, far);
    ASSERT_TRUE(upstream.run() && downstream.run());
    auto const member = relay->slotConfig("slot");
    // Guards the setup: were the ids equal, a lookup through the wrong adapter would succeed too
    // and the test would show nothing.
    ASSERT_NE(idOn(downstream.first, member), idOn(upstream.second, member));
    ASSERT_NO_FATAL_FAILURE(resendWhileQuiet(upstream, source, relay));

    source->slotConfig("slot")->readyIs(false);
    ASSERT_TRUE(upstream.run() && downstream.run());
    EXPECT_EQ(dump(far), dump(source));
}

} // namespace
