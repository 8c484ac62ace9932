// The records that make and delete entities: announcements, plain or wrapped, and creation records.

#include "InputFixture.h"

namespace Input {
namespace {

using InputChildren = Fixture;

TEST_F(InputChildren, AnAnnouncedMemberIsMadeBoundAndDeleted) {
    auto const config = make<Environment::Cooling::FanConfig>("config");
    auto const status = make<Environment::Cooling::FanStatus>("status");
    // The pin comes first because the fan's arguments below refer to it by peerId(1). The last id
    // in each record is the new member's own: peerId(1) for the pin, peerId(2) for the fan.
    apply(record(controllerState, 259, "on", U8{7}, U8{2}, peerId(1)));
    apply(record(controller, 258, "rear", U8{5}, U8{6}, 7000U, U8{8}, id(config), id(status), true,
                 U8{9}, U8{10}, peerId(1), peerId(2)));

    auto const made = controller->fanConfig(FanId(5));
    ASSERT_TRUE(made);
    EXPECT_EQ(id(made), peerId(2));
    // The collection hands back the member only if every parameter is the same.
    EXPECT_EQ(made->configGroupId(), FanConfigGroupId(6));
    EXPECT_EQ(made, controller->fanConfigIs("rear", FanId(5), FanConfigGroupId(6), 7000, 8, config,
                                            status, true, 9, 10, controllerState->gpio(PinId(7))));
    // A local change goes out as a single 260, so a member made from an announcement is watched
    // like one made at this end.
    made->configGroupIdIs(FanConfigGroupId(1));
    EXPECT_THAT(sent(), ElementsAre(260));

    // A negated attribute deletes, and its payload is just the key.
    apply(record(controller, -258, U8{5}));
    apply(record(controllerState, -259, U8{7}));
    // The pin is already gone, and apply tolerates no failure, so deleting a missing key must pass
    // quietly.
    apply(record(controllerState, -259, U8{7}));
    EXPECT_FALSE(controller->fanConfig(FanId(5)));
    EXPECT_EQ(controllerState->gpio().size(), 0U);
}

// Binding must come from reading the announcement, not from the notification about the new member.
// The first half blocks that notification in the entity, the second half in the adapter, and both
// then use the member's id.
TEST_F(InputChildren, ANewMemberIsBoundEvenIfNoReactorHearsOfIt) {
    struct Quiet : Controller::ControllerConfig {
        using ControllerConfig::ControllerConfig;
        void fanConfigNotify(FanId) override {}
    };
    auto const quiet = make<Quiet>("quiet");
    link->publish(quiet);
    apply(record(quiet, 258, fanArguments(2), peerId(1)));
    apply({peerId(1), 260, bytes(U8{9})});
    EXPECT_EQ(quiet->fanConfig(FanId(2))->configGroupId(), FanConfigGroupId(9));

    // A member under a free key, and one that replaces another.
    U64 number = 1;
    // Ids go on from 2 because quiet's fan took 1. "new" gets peerId(2); "tray" exists in the
    // fixture and is replaced under peerId(3).
    for (auto const* const name : {"new", "tray"}) {
        SCOPED_TRACE(name);
        auto const announced = record(slots, 258, name, peerId(++number));
        auto& adapter = adapterOf(slots);
        adapter.hasNotificationActiveIs(false);
        apply(announced);
        adapter.hasNotificationActiveIs(true);
        // This record names a tray by its id, so the default tray matches only if that id leads to
        // the member now in the collection.
        apply(record(slots, 260, peerId(number)));
        ASSERT_EQ(slots->defaultFanTray(), slots->supportedFanTray(name));
    }
}

TEST_F(InputChildren, ARepeatedAnnouncementSetsTheSettingsOfTheSameMember) {
    // Key, parameters and id all match the fixture's fan. Only the group differs, and it moves
    // from 1 to 9 on the same object.
    apply(record(controller, 258, fanArguments(1, 9), id(fan)));
    EXPECT_EQ(controller->fanConfig(FanId(1)), fan);
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(9));

    fan->configGroupIdIs(FanConfigGroupId(2));
    EXPECT_THAT(sent(), ElementsAre(260));
}

// The announcement has 100 where the fan has 9000 for the maximum speed, a parameter. Under the
// same id that fails the whole link instead of reporting a failure, so neither apply nor refusal
// would fit here. The group 9 in the same record must not be set either.
TEST_F(InputChildren, ARepeatedAnnouncementWithAnotherParameterSetsNothing) {
    answerTo(record(controller, 258, fanArguments(1, 9, 100), id(fan)));
    EXPECT_EQ(link->state(), Demuxer::failed);
    EXPECT_EQ(controller->fanConfig(FanId(1)), fan);
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(1));
}

TEST_F(InputChildren, WhatAnObserverMakesOfAnAnnouncedSettingIsSent) {
    // Answers the announced group 9 with 4, and also changes another attribute of the fan and one
    // of its parent. The peer knows of none of these, so each must be sent. 260 may appear just
    // once, which leaves no room for an echo of the 9.
    struct Clamp : Controller::FanConfig::Notifiee {
        void onConfigGroupId() override {
            notifier()->configGroupIdIs(FanConfigGroupId(4));
            notifier()->expectedFanRpmRangeIs({50, 1, 2, 3, 4});
            Zym::narrow<Controller::SmbusControllerConfig>(notifier()->parent())->readyIs(true);
        }
    };
    auto const clamp = observe<Clamp>(fan);
    EXPECT_THAT(answerTo(record(controller, 258, fanArguments(1, 9), id(fan))),
                testing::UnorderedElementsAre(260, 269, 393));
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(4));
}

TEST_F(InputChildren, AMemberUnderANewIdReplacesTheOldOneWithoutTouchingIt) {
    // Key 1 is taken by the fixture's fan, but peerId(1) is not that fan's id, so the record means
    // another entity.
    apply(record(controller, 258, fanArguments(1, 9), peerId(1)));
    auto const remade = controller->fanConfig(FanId(1));
    EXPECT_NE(remade, fan);
    EXPECT_EQ(id(remade), peerId(1));
    EXPECT_EQ(remade->configGroupId(), FanConfigGroupId(9));
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(1));
}

TEST_F(InputChildren, AMemberWhoseIdThePeerHasReleasedIsReplaced) {
    apply(record(slots, 262, "peer's", peerId(1)));
    auto const old = slots->slotConfig("peer's");
    // The peer gives up peerId(1). The same key under peerId(2) must then make a new object,
    // unlike a member left from an earlier link, which can be taken over.
    EXPECT_THAT(answerTo({theLink, AttrId::release, bytes(peerId(1), U64{0})}),
                ElementsAre(AttrId::gone));
    apply(record(slots, 262, "peer's", peerId(2)));
    EXPECT_NE(slots->slotConfig("peer's"), old);
}

TEST_F(InputChildren, AMemberFromAnEarlierLinkIsKeptUnlessAParameterDiffers) {
    // The first pin case below repeats the values that pinIs uses; each later one changes a single
    // value.
    auto const pin = [](char const* name, U8 count, unsigned active, unsigned direction,
                        unsigned value) {
        return bytes(name, U8{1}, count, active, direction, value);
    };
    struct Case {
        AttributeId collection;
        Payload arguments;
        bool isKept;
    };
    U64 number = 0;
    for (auto const& [collection, arguments, isKept] : std::vector<Case>{
             {258, fanArguments(1, 9), true},
             {258, fanArguments(1, 1, 100), false},
             {391, pin("pin", 1, 0, 0, 0), true},
             {391, pin("pin", 1, 0, 1, 0), true}, // The direction can change in a pin's life.
             {391, pin("other", 1, 0, 0, 0), false},
             {391, pin("pin", 2, 0, 0, 0), false},
             {391, pin("pin", 1, 1, 0, 0), false},
             {391, pin("pin", 1, 0, 0, 1), false},
         }) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        // Each case needs its own owner, since a case may replace the member.
        auto const owner =
            make<Controller::SmbusControllerConfig>("owner", "", nullptr, Fru::GenerationId(1));
        Ptr<Zym::Entity> old = fanIs(*owner, 1);
        if (collection == 391)
            old = pinIs(*owner, 1);
        // Binds the owner by hand under an id of the peer, while its member has no id on this link
        // yet. The link is shared by the cases, so each uses two fresh numbers: 1 for the owner
        // and 2 for the member in the first.
        owner->zymNboAttrLogSaIs(0, 1, link->out(), nullptr)
            ->doEntityIdIs(peerId(++number), link.get(), true);

        apply(record(owner, collection, arguments, peerId(++number)));
        // Looking the member up by its announced id checks the binding as well as the choice of
        // object.
        Ptr<Zym::Entity> const bound = link->reactor(peerId(number))->zymNotifierEntity();
        EXPECT_EQ(bound == old, isKept);
        EXPECT_EQ(bound->parent(), owner);
    }
}

using InputWrapped = Fixture;
// Fills the word that a wrapped addition has between its candidates and its arguments.
constexpr unsigned extraWord = 0xdeadbeef;

TEST_F(InputWrapped, TheFirstCandidateThatNamesACollectionOfChildrenIsTaken) {
    // The wrapper starts with its length and the offset of the id. The length counts these two
    // fields, 4 bytes, and 4 for each candidate: 4 + 4 * 4 = 20. 259 and 999 are passed over, 262
    // is taken, and 258, which would fit too, is no longer considered. Offset 0 means that the id
    // directly follows the arguments.
    apply(record(slots, 144, U16{20}, U16{0}, 259, 999, 262, 258, extraWord, "new", peerId(1)));
    EXPECT_TRUE(slots->slotConfig("new"));
    EXPECT_FALSE(slots->supportedFanTray("new"));

    // Here -262 comes first and deletes, so the 262 after it must not add the slot again. A
    // deletion carries neither the extra word nor an id.
    apply(record(slots, 144, U16{12}, U16{0}, -262, 262, "new"));
    EXPECT_FALSE(slots->slotConfig("new"));
    apply(record(controller, -144, U16{8}, U16{0}, -258, U8{1}));
    EXPECT_FALSE(controller->fanConfig(FanId(1)));
}

TEST_F(InputWrapped, TheOffsetSkipsArgumentsThatThisEndDoesNotKnow) {
    // Counted from the start of the payload: 4 bytes of wrapper, 4 for the candidate, 4 for the
    // extra word, the known arguments, and the 2 bytes of U16{7} that the reader must skip.
    auto const offset = static_cast<U16>(12 + fanArguments(2).size() + 2);
    auto const wrapped =
        record(controller, 144, U16{8}, offset, 258, extraWord, fanArguments(2), U16{7}, peerId(1));
    // Replay stops before the 8 bytes of the id; 10 would mean that the unknown argument had not
    // been skipped.
    EXPECT_EQ(replay(wrapped).unread, 8U);
    apply(wrapped);
    EXPECT_EQ(id(controller->fanConfig(FanId(2))), peerId(1));
}

TEST_F(InputWrapped, AWrapperThatLeadsNowhereIsRefused) {
    // The name takes 8 bytes, 4 of length and 4 of text, so the payload has 4 + 4 + 4 + 8 + 8 = 28
    // bytes and the id starts at 20.
    auto const wrapped = [&](U16 length, U16 offset) {
        return record(slots, 144, length, offset, 262, extraWord, "name", peerId(1));
    };
    // 0 and 3 do not cover the wrapper's own 4 bytes, 6 holds no whole candidate, and 32 and
    // 0xfffc run past the 28 bytes.
    for (auto const length : std::initializer_list<U16>{0, 3, 6, 32, 0xfffc})
        EXPECT_THAT(refusal(wrapped(length, 0)), HasSubstr("bad length")) << length;
    // 1 and 6 point into the wrapper, 19 into the name, 29 and 0xffff past the end. 21 passes this
    // check but leaves only 7 bytes for the id, hence the different reason below.
    for (auto const offset : std::initializer_list<U16>{1, 6, 19, 29, 0xffff})
        EXPECT_THAT(refusal(wrapped(8, offset)), HasSubstr("bad entity-id offset")) << offset;
    EXPECT_EQ(refusal(wrapped(8, 21)), "the record ends too early");

    // A length of 4 is well formed but lists no candidate. With nothing to take, the wrapper
    // itself is reported as unknown.
    EXPECT_THAT(refusal(wrapped(4, 0)), HasSubstr("no logged attribute 144"));
    EXPECT_THAT(refusal(record(slots, -144, U16{8}, U16{0}, -259, U8{1})),
                HasSubstr("no logged attribute -144"));
    EXPECT_THAT(refusal(record(slot, 144)), HasSubstr("no logged attribute 144"));
    apply(wrapped(8, 20));
}

// The tests vary just the name and the accelerator; a value above 0x7f, such as 0x80, gets the
// record refused.
Payload descriptorArguments(char const* name, U8 accelerator) {
    return bytes(name, nobody, accelerator, U8{0}, U8{0}, 0U, false, 0U, 0U, false, 0U, U8{0});
}

enum class Form { plain, paddedBy1, paddedBy8, wrapped, wrappedAtAnOffset };
// Indexed by the value of a Form, so the order must follow the enumerators.
constexpr std::array formNames{"plain", "paddedBy1", "paddedBy8", "wrapped", "wrappedAtAnOffset"};

/// An announcement that is refused makes known the id that its reader would have bound, in each
/// form that a peer may send it: as this end writes it, with bytes after the id, or wrapped.
class InputRefused : public Fixture, public testing::WithParamInterface<Form> {
protected:
    static Record announcement(EntityId to, AttributeId collection, Payload const& arguments,
                               EntityId member) {
        switch (GetParam()) {
        case Form::plain:
            return {to, collection, bytes(arguments, member), Support::announcement};
        case Form::paddedBy1:
            return {to, collection, bytes(arguments, member, U8{0}), Support::announcement};
        case Form::paddedBy8:
            // The padding is itself a complete id, so a reader that took the last 8 bytes would
            // note 999 instead of the member.
            return {to, collection, bytes(arguments, member, peerId(999)), Support::announcement};
        case Form::wrapped:
            return {to, AttrId::wrapped,
                    bytes(U16{8}, U16{0}, collection, extraWord, arguments, member)};
        case Form::wrappedAtAnOffset: {
            // Past the wrapper and the word of an addition, 12 bytes, the arguments and 3 more.
            auto const offset = static_cast<U16>(12 + arguments.size() + 3);
            return {to, AttrId::wrapped,
                    bytes(U16{8}, offset, collection, extraWord, arguments, U8{1}, U8{2}, U8{3},
                          member, U8{0})};
        }
        }
        return {};
    }
};
INSTANTIATE_TEST_SUITE_P(EveryForm, InputRefused,
                         testing::Values(Form::plain, Form::paddedBy1, Form::paddedBy8,
                                         Form::wrapped, Form::wrappedAtAnOffset),
                         [](auto const& form) { return formNames[std::size_t(form.param)]; });

constexpr auto const* badAccelerator = "OrlixAccelId::value > 0x7f not allowed";
constexpr auto const* refusedReference = "reference to the refused entity id";

TEST_P(InputRefused, WhatRefersToTheEntityOrDependsOnItIsRefusedInTurn) {
    // The descriptor is refused for its value, the controller for referring to the descriptor, and
    // the pin because its owner was refused. The references from slot show that the ids were
    // remembered: each is reported and leaves the link open.
    auto const descriptor = peerId(1), refusedController = peerId(2), pin = peerId(3);
    EXPECT_EQ(refusal(announcement(id(slots), 261, descriptorArguments("d", 0x80), descriptor)),
              badAccelerator);
    EXPECT_THAT(refusal(record(slot, 387, descriptor)), HasSubstr(refusedReference));

    // What a refused controller announces is dropped, but refused all the same.
    EXPECT_THAT(refusal(announcement(id(controllers), 258, bytes("c", "model", descriptor, 1U),
                                     refusedController)),
                HasSubstr(refusedReference));
    // No entity exists to report a failure for, so refusal, which wants exactly one, does not fit.
    // The pin's id must still be read, or the reference to it below would be to an unknown id.
    EXPECT_THAT(
        answerTo(announcement(refusedController, 391, bytes("pin", U8{1}, U8{1}, 0U, 0U, 0U), pin)),
        IsEmpty());
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_THAT(refusal(record(slot, 395, pin)), HasSubstr(refusedReference));
    EXPECT_EQ(controllers->fanController().size(), 1U);
}

TEST_P(InputRefused, AKnownMemberKeepsItsPlaceAndStateInATransfer) {
    auto const bus = slots->ivroDescIs("bus", nullptr, Hardware::OrlixAccelId(1), {}, {}, {}, {},
                                       {}, {}, {}, {}, {});
    sent();
    // The end of a transfer deletes members that it did not name. The refused record still names
    // bus by its id, so bus must survive with its binding, and a valid announcement must then
    // reach the same object.
    apply(marker(slots, 261, begins));
    EXPECT_EQ(refusal(announcement(id(slots), 261, descriptorArguments("bus", 0x80), id(bus))),
              badAccelerator);
    apply(marker(slots, 261, ends));
    ASSERT_EQ(slots->ivroDesc("bus"), bus);
    EXPECT_EQ(link->reactor(id(bus))->zymNotifierEntity(), bus.get());

    apply(announcement(id(slots), 261, descriptorArguments("bus", 5), id(bus)));
    EXPECT_EQ(bus->orlixAccelId(), Hardware::OrlixAccelId(5));
}

// With no id, the link cannot tell which entity the peer meant.
TEST_F(InputChildren, AnAnnouncementThatEndsBeforeItsIdMakesNothingKnown) {
    auto const bus = slots->ivroDescIs("bus", nullptr, Hardware::OrlixAccelId(1), {}, {}, {}, {},
                                       {}, {}, {}, {}, {});
    sent();
    // Leaves 7 of the id's 8 bytes. The bad accelerator comes earlier in the payload and
    // determines the reason, not the short end.
    auto const cut = [&](char const* name, EntityId member) {
        auto payload = bytes(descriptorArguments(name, 0x80), member);
        payload.pop_back();
        return Record{id(slots), 261, payload, Support::announcement};
    };
    // The member under the key stays, but a transfer's end deletes it as one that was not named.
    apply(marker(slots, 261, begins));
    EXPECT_EQ(refusal(cut("bus", id(bus))), badAccelerator);
    EXPECT_EQ(slots->ivroDesc("bus"), bus);
    apply(marker(slots, 261, ends));
    EXPECT_FALSE(slots->ivroDesc("bus"));

    EXPECT_EQ(refusal(cut("new", peerId(1))), badAccelerator);
    // The cut record could not mark peerId(1) as refused, so this reference is to an unknown id
    // and ends in the link's error, not in a reported failure.
    EXPECT_THAT(answerTo(record(slot, 387, peerId(1))), IsEmpty());
    EXPECT_THAT(std::string(link->error().view()), HasSubstr("reference to the unknown entity id"));
}

// Covers records addressed to the link itself, which make entities without a parent. The handler
// collects these in the order of their creation, and create relies on that order.
class InputCreation : public Fixture {
protected:
    InputCreation() {
        link->creationHandlerIs([this](auto const& entity) { created.push_back(entity); });
    }
    static Record creationOf(std::string const& type, Payload const& arguments, U64 number = 1) {
        return Support::creationOf(Support::bytesOf("Hardware::" + type), arguments,
                                   peerId(number));
    }
    template <class E>
    Ptr<E> create(std::string const& type, Payload const& arguments) {
        // The id follows from the number of entities so far: the third gets peerId(3) and lies at
        // index 2. If the handler was not called, at() throws instead of reading past the end.
        auto const number = created.size() + 1;
        apply(creationOf(type, arguments, number));
        auto const entity = Zym::ValidPtr(Zym::narrow<E>(created.at(number - 1)));
        EXPECT_EQ(id(entity), peerId(number));
        EXPECT_FALSE(entity->parent());
        return entity;
    }

    std::vector<Ptr<Zym::Entity>> created;
};

TEST_F(InputCreation, EveryTypeIsMadeFromItsArguments) {
    using namespace Controller;
    EXPECT_NE(create<Slot::Config>("Fan::Config", bytes("slots")), slots);
    EXPECT_EQ(create<Slot::Status>("Fan::Status", bytes(""))->name(), "");
    EXPECT_EQ(create<Slot::SlotConfig>("Fan::SlotConfig", bytes("a"))->name(), "a");
    EXPECT_EQ(create<Slot::SlotStatus>("Fan::SlotStatus", bytes("a", id(slot)))->config(), slot);
    create<Slot::SupportedFanTray>("Fan::SupportedFanTray", bytes("a"));
    create<Config>("FanController::Config", bytes("a"));
    create<Status>("FanController::Status", bytes("a"));
    create<ControllerConfig>("FanController::ControllerConfig", bytes("a"));
    // The four bytes differ, so a wrong order would show: reversed, they give 0x04030201.
    EXPECT_EQ(create<SmbusControllerConfig>("FanController::SmbusControllerConfig",
                                            bytes("a", "model", nobody, 0x01020304U))
                  ->generationId(),
              Fru::GenerationId(0x01020304));
    EXPECT_EQ(create<SmbusControllerStatus>("FanController::SmbusControllerStatus",
                                            bytes("a", id(controller)))
                  ->config(),
              controller);
    auto const unnamed = bytes(U8{255}, nobody, nobody);
    EXPECT_EQ(create<TempSensorConfig>("FanController::TempSensorConfig", unnamed)->id(),
              TempSensorId(255));
    EXPECT_EQ(create<VoltageSensorConfig>("FanController::VoltageSensorConfig", unnamed)->id(),
              VoltageSensorId(255));
    // "a" is the entity's own name and comes before the fan's arguments, which start with a name
    // too. 32 and 16 are the highest values accepted; the next test but one has 33 and 17 refused.
    auto const made =
        create<FanConfig>("FanController::FanConfig", bytes("a", fanArguments(32, 16)));
    EXPECT_EQ(made->name(), "a");
    EXPECT_EQ(made->id(), FanId(32));
    EXPECT_EQ(made->outletFanTachId(), 4);
}

TEST_F(InputCreation, AnUnknownTypeFallsBackOnItsNearestKnownBase) {
    // The type is a list that runs from the type itself to its bases. "Newer" is unknown, so the
    // second name decides, and the surplus argument must not cause a failure.
    apply(Support::creationOf(bytes("Newer", "Hardware::Fan::SlotConfig", "Hardware::FdlConfig"),
                              bytes("a", "an argument of the newer type"), peerId(1)));
    ASSERT_EQ(created.size(), 1U);
    EXPECT_TRUE(Zym::narrow<Slot::SlotConfig>(created[0]));
}

TEST_F(InputCreation, ABadRecordMakesNothing) {
    // Compared again at the end, so whatever a failed creation had already made must be destroyed
    // by then.
    auto const objects = Zym::VFPtrInterface::liveObjects();
    for (auto const& [bad, reason] : std::vector<std::pair<Record, char const*>>{
             {creationOf("Nothing", bytes("a")), "unknown type Hardware::Nothing"},
             {creationOf("FanController::FanId", bytes(U8{1})), "FanId"},
             {creationOf("FanController::FanConfig", bytes("a", fanArguments(33))), "FanId::max"},
             {creationOf("FanController::FanConfig", bytes("a", fanArguments(1, 17))),
              "FanConfigGroupId::max"},
             {creationOf("Fan::SlotStatus", bytes("a", id(tray))), "Entity is the wrong type"},
             {creationOf("Fan::SlotStatus", bytes("a")), "the record ends too early"},
             {{theLink, AttrId::creation, bytes(U8{3}, 0U)}, "lacks its section 1"},
             {{theLink, 258, {}}, "the link has no record 258"},
         })
        EXPECT_THAT(refusal(bad), HasSubstr(reason));
    // Tries each shorter payload. The byte goes before the check, so the last round delivers an
    // empty one.
    for (auto cut = creationOf("Fan::Config", bytes("a")); !cut.payload.empty();) {
        cut.payload.pop_back();
        EXPECT_THAT(refusal(cut), HasSubstr("record"));
    }
    EXPECT_THAT(created, IsEmpty());
    EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), objects);
}

} // namespace
} // namespace Input
