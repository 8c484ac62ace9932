/*
 * Exercises the operations of generic interfaces over entities, values and enumerations: reads,
 * writes, counting, iteration and construction from argument lists. Most tests work on a populated
 * set of entity trees and compare results with what the typed methods report. Refused operations
 * are compared by exception kind and text, which also fixes the order in which target, key and
 * value are checked. Others cover constness, lifetimes and the number of allocations.
 */
#include "Fixture.h"
#include <support/Allocations.h>
#include <support/Dump.h>

namespace {

using namespace Support;
using namespace Hardware::FanController;

// The trees are filled on construction because the two accessors look up members that must already
// exist.
struct Operations : LeakChecked {
    Operations() { trees.populate(); }

    Trees trees;
    Ptr<Fan::SlotConfig> slot() const { return trees.slots->slotConfig("slot"); }
    Ptr<SmbusControllerConfig> controller() const { return trees.controllers->fanController("c"); }
};

TEST_F(Operations, ARefusalFollowsTheOrderOfChecksAndChangesNothing) {
    Any const s = box(slot()), c = box(controller()), fan = box(controller()->fanConfig(FanId(1)));
    Any const states = box(trees.slotStates), one = box<unsigned char>(1),
              text = box(Zym::String8("x"));
    std::string const constText = "const attempting to modify a const instance";
    // Several cases break more than one rule, and the text shows which check comes first. A write
    // with a needless key to a const slot is refused as const, not for its key. A needless key
    // together with a missing list is refused for the key. Within a list the arguments are checked
    // in turn, so a null name is reported before anything about the second one.
    struct {
        Any target;
        char const* attribute;
        int op;
        Any key, value;
        std::string refusal;
    } const cases[] = {
        {box(slot(), true), "ready", 128, one, {}, constText},
        {box(slot(), true), "seepromOffset", 129, {}, {}, constText},
        {box(slot(), true), "ready", -1, {}, {}, "op ready -1"},
        {s, "ready", 1, one, {}, "index ready"},
        {s, "fwkKey", 0, one, {}, "index fwkKey"},
        {s, "ready", 100, {}, {}, "op ready 100"},
        {s, "ready", 128, {}, {}, "type ready"},
        {s, "ready", 128, {}, one, "type U8"},
        {s, "detectionType", 128, {}, box(Fan::SlotStatus::present), "type SlotState"},
        {s, "presentGpo", 128, {}, c, "type SmbusControllerConfig"},
        {s, "fanIdGpo", 128, {}, text, "type zym_index"},
        {s, "diagsMode", 128, {}, {}, "type diagsMode"},
        {s, "Ready", 0, {}, {}, "attribute Ready"},
        {c, "gpio", 3, {}, {}, "type gpio_Id"},
        {c, "fanConfig", 129, {}, {}, "type id"},
        {c, "fanConfig", 4, {}, {}, "op fanConfig 4"},
        {c, "fanConfig", 128, {}, listOf({text, box(FanId(2))}), "type configGroupId"},
        {fan, "maxRpm", 128, {}, box(1U), "op maxRpm 128"},
        {fan, "expectedFanRpmRange", 0, {}, {}, "type pwm"},
        {fan, "expectedFanRpmRange", 128, one, {}, "index expectedFanRpmRange"},
        {fan, "expectedFanRpmRange", 128, {}, {}, "type expectedFanRpmRange"},
        {states, "slotStatus", 0, {}, {}, "type name"},
        {states, "slotStatus", 128, named("n"), {}, "index slotStatus"},
        {states, "slotStatus", 128, {}, named("n"), "type Zym::GenericIf::List_"},
        {states, "slotStatus", 128, {}, listOf({nullptr, s}), "type name"},
        {states, "slotStatus", 128, {}, listOf({named("n")}), "type config"},
        {states, "slotStatus", 128, {}, listOf({named("n"), s, s}), "argument slotStatus"},
    };
    // The dump of all trees is taken before the first refusal and compared after the last, so a
    // refused step that had changed something halfway would show.
    auto const before = Dump::of(trees.roots());
    for (auto const& each : cases)
        EXPECT_REFUSAL(call(each.target, each.attribute, each.op, each.key, each.value),
                       each.refusal);
    // An id that is not known is reported with the name of the type, as there is no attribute name
    // to give.
    EXPECT_REFUSAL(c->attributeOp({999, 0}, nullptr, nullptr), "attribute SmbusControllerConfig");
    EXPECT_EQ(Dump::of(trees.roots()), before);
}

// A const interface hands out const members, and a writable one hands out writable members unless
// the attribute itself is const, as the configuration of a slot status is. A clone keeps the
// constness of its source, and iterator keys are const even from a writable source.
TEST_F(Operations, ResultsAreConstAsTheirSourceOrTheirAttributeIs) {
    EXPECT_TRUE(call(box(trees.slots, true), "slotConfig", Op::read, named("slot"))->isConst());
    EXPECT_FALSE(call(box(trees.slots), "slotConfig", Op::read, named("slot"))->isConst());
    EXPECT_TRUE(call(box(trees.slotStates->slotStatus("slot")), "config", Op::read)->isConst());
    EXPECT_TRUE(box(trees.slots, true)->clone()->isConst());
    EXPECT_TRUE(box(trees.slots)->attributeIteratorConst(262).key()->isConst());
}

TEST_F(Operations, OnlyAReadCountsAsAnAccess) {
    auto const entity = slot();
    Any const any = box(entity), one = box<unsigned char>(1);
    // Asking for counts or membership and writing leave the access count alone. The two reads that
    // follow, one by key and one of the offset, raise it by 2.
    auto const accesses = entity->accessCount();
    EXPECT_EQ(unbox<unsigned>(call(any, "fanIdGpo", Op::memberCount, one)), 1U);
    EXPECT_TRUE(unbox<bool>(call(any, "fanIdGpo", Op::contains, one)));
    auto const modifications = unbox<unsigned>(call(any, "fanIdGpo", Op::modificationCount));
    // Writing null under a key is a modification, after which reading that key answers null.
    EXPECT_EQ(call(any, "fanIdGpo", Op::write, one, nullptr), nullptr);
    EXPECT_NE(unbox<unsigned>(call(any, "fanIdGpo", Op::modificationCount)), modifications);
    EXPECT_EQ(entity->accessCount(), accesses);
    EXPECT_EQ(call(any, "fanIdGpo", Op::read, one), nullptr);
    // The value needs more than 32 bits, so a narrowing on the way would lose the upper part and
    // answer 1.
    EXPECT_EQ(unbox<unsigned long long>(call(any, "seepromOffset", Op::read)), 0x1'0000'0001U);
    EXPECT_EQ(entity->accessCount(), accesses + 2);
    EXPECT_EQ(unbox<Zym::Name>(call(any, "fwkKey", Op::read)), "slot");
}

TEST_F(Operations, AnInterfaceIsOfItsOwnTypeAndItsBases) {
    // The interface is made for the base type over an object of the derived type. It answers for
    // that base and its own bases, but refuses the derived type although the object is one.
    auto const base = ControllerConfig::_fwkType()->genericIf_(controller().get(), false);
    EXPECT_EQ(base->voidPtrIs(Zym::PtrInterface::_fwkType()), controller().get());
    EXPECT_REFUSAL(base->voidPtrIs(SmbusControllerConfig::_fwkType()), "type ControllerConfig");
    EXPECT_EQ(base->clone()->type(), ControllerConfig::_fwkType());
    // The refused entity must not displace the old one, as the next check shows.
    EXPECT_REFUSAL(base->notifierIs(slot()), "type ControllerConfig");
    EXPECT_EQ(base->obj(), controller().get());
}

TEST_F(Operations, OverNoEntityAStepThatNeedsOneFails) {
    // The entity given is not a slot, so the interface is made but stands over nothing.
    auto const none = Fan::SlotConfig::_fwkType()->genericIf_(trees.slots.get(), false);
    EXPECT_EQ(none->obj(), nullptr);
    // The missing value is noticed before the missing entity, hence a type refusal here and an
    // internal exception for the reads.
    EXPECT_REFUSAL(call(none, "ready", Op::write), "type ready");
    for (char const* const attribute : {"ready", "diagsMode", "name"})
        EXPECT_MESSAGE(Zym::InternalException, call(none, attribute, Op::read),
                       HasSubstr("has no entity"));
    // Over no entity the iterator is at its end from the start. Stepping it again or reading it
    // must do no harm and answers null.
    auto it = none->attributeIteratorConst(390);
    EXPECT_FALSE(++it);
    EXPECT_EQ(*it, nullptr);
}

TEST_F(Operations, AnIteratorSurvivesRemovalsAndItsEntitysLastHolder) {
    auto entity = make<Fan::SlotConfig>("own");
    for (unsigned char key = 1; key <= 3; ++key)
        entity->fanIdGpoIs(key, make<Fru::Gpo>(std::to_string(key)));
    auto const any = box(entity);
    // A key that is absent gives an iterator already at its end, while a null key is refused.
    EXPECT_FALSE(any->attributeIteratorKeyConst(390, box<unsigned char>(4)));
    EXPECT_REFUSAL(any->attributeIteratorKeyConst(390, nullptr), "type zym_index");

    auto it = any->attributeIteratorKeyConst(390, box<unsigned char>(2));
    auto const copy = it;
    // The member under the iterator goes, then the local pointer, then the interface's hold on the
    // entity, which leaves the iterators to keep it alive. Starting at 2, the walk goes on to 1
    // and 3, since the order is the collection's own and not that of the keys. The copy still
    // answers the removed member.
    entity->fanIdGpoDel(2);
    entity = nullptr;
    any->notifierIs(slot());
    EXPECT_EQ((*++it)->obj()->name(), "1");
    EXPECT_EQ((++it).key()->strRep(), "3");
    EXPECT_FALSE(++ ++it);
    EXPECT_EQ((*copy)->obj()->name(), "2");
}

TEST_F(Operations, RootsAndValuesAreBuiltFromListsAndAreWritable) {
    auto const build = [](Zym::ZymType const* type, GenericIf::List list) {
        return type->genericIf(listOf(std::move(list)).get(), true);
    };
    EXPECT_FALSE(build(Config::_fwkType(), {named("root")})->isConst());
    EXPECT_REFUSAL(build(Config::_fwkType(), {}), "type name");
    // A surplus argument is refused even when it is null.
    EXPECT_REFUSAL(build(Fan::Status::_fwkType(), {named("root"), nullptr}), "argument Status");

    auto const* const range = ExpectedFanRpmRange::_fwkType();
    Any const pwm = box<unsigned char>(9), n = box(7U);
    // An empty list gives the default value, but a list once begun must be complete: four of the
    // five fields are refused for the missing last one, and six for being too many.
    EXPECT_EQ(unbox<ExpectedFanRpmRange>(build(range, {})), ExpectedFanRpmRange());
    EXPECT_EQ(unbox<ExpectedFanRpmRange>(build(range, {pwm, box(1U), box(2U), box(3U), n})),
              ExpectedFanRpmRange(9, 1, 2, 3, 7));
    EXPECT_REFUSAL(build(range, {pwm, n, n, n}), "type outletFanMaxRpm");
    EXPECT_REFUSAL(build(range, {pwm, n, n, n, n, n}), "argument ExpectedFanRpmRange");
}

TEST_F(Operations, AnArgumentListIsWalkedAsItWasGiven) {
    /// Stands for another interface, and empties its list when it is converted.
    struct Meddler : GenericIf {
        explicit Meddler(Any real) : GenericIf(false), real(std::move(real)) {}
        // Called when the argument is converted, that is, in the middle of a walk over the list.
        // Clearing the list drops its hold on this very object, so the walk must hold the element
        // itself and must have kept the remaining ones.
        void* voidPtrIs(Ptr<Zym::ZymType const> const& type) const override {
            *list = List();
            return real->voidPtrIs(type);
        }
        Zym::ZymType* type() const override { return real->type(); }
        Zym::String8 strRep() const override { return real->strRep(); }
        Any clone() override { return real->clone(); }
        Any real;
        List* list = nullptr;
    };
    auto const meddled = [](Any const& first, GenericIf::List rest) {
        auto const meddler = make<Meddler>(first);
        rest.insert(rest.begin(), meddler);
        auto list = listOf(std::move(rest));
        // The pointer leads to the elements inside the finished list. It can be set only now,
        // because the vector is moved when the list is made.
        meddler->list = static_cast<GenericIf::List*>(list->voidPtrIs(list->type()));
        return list;
    };
    // The same trick is played on the three users of argument lists: a new member of a collection,
    // a new root and a new value. In each the arguments after the first must arrive unharmed.
    call(box(trees.slotStates), "slotStatus", Op::write, {}, meddled(named("n"), {box(slot())}));
    EXPECT_EQ(trees.slotStates->slotStatus("n")->config(), slot());
    EXPECT_EQ(Config::_fwkType()->genericIf(meddled(named("n"), {}).get(), false)->obj()->name(),
              "n");
    auto const fields = meddled(box<unsigned char>(9), {box(1U), box(2U), box(3U), box(4U)});
    EXPECT_EQ(
        unbox<ExpectedFanRpmRange>(ExpectedFanRpmRange::_fwkType()->genericIf(fields.get(), false)),
        ExpectedFanRpmRange(9, 1, 2, 3, 4));
}

// One name belongs to an attribute of a base and the other to the name itself, and each must still
// give the id it had.
TEST_F(Operations, ANameThatATypeHasNotRegisteredIsLookedUpInItsBases) {
    // So it is when the library, unlike that of the base, was loaded with no introspection reactor.
    auto const registered = Fan::SlotConfig::_fwkType()->type_Attr();
    for (char const* const name : {"diagsMode", "name"}) {
        auto const attr = registered->attrDel(name);
        // An exception is caught here and not let out, so that the attribute is put back in any
        // case. The type object is shared, and later tests would miss the name.
        EXPECT_NO_THROW(EXPECT_EQ(box(slot())->attributeId(name), attr->id())) << name;
        registered->attrIs(attr);
    }
}

TEST_F(Operations, AValueIsComparedAndReadButNotWritten) {
    auto const value = box(ExpectedFanRpmRange(255, 1, 2, 3, 4));
    EXPECT_EQ(unbox<unsigned char>(call(value, "pwm", Op::read)), 255);
    EXPECT_REFUSAL(call(value, "pwm", Op::write, nullptr, box<unsigned char>(1)), "op pwm 128");
    auto const equals = [&](Any const& other) {
        // The id 0 stands for no attribute but the value as a whole, and the other value travels
        // in the place of the key.
        return unbox<bool>(value->attributeOp({0, Op::equals}, other, nullptr));
    };
    // Parsing the printed form must give an equal value, while a difference in the last field
    // alone makes two values unequal.
    EXPECT_TRUE(equals(value->type()->genericIf(value->strRep(), true)));
    EXPECT_FALSE(equals(box(ExpectedFanRpmRange(255, 1, 2, 3, 5))));
    EXPECT_REFUSAL(equals(nullptr), "type zymOpArg");
}

TEST_F(Operations, AnEnumerationAnswersEveryOperationWithACopy) {
    auto const value = Fan::SlotStatus::_fwkType_SlotState()->genericIf("'present'", true);
    // The write is accepted but changes nothing: the answer is a copy that still says present, and
    // unlike its source it may be written.
    auto const copy = call(value, "value", Op::write, nullptr, box(Fan::SlotStatus::notPresent));
    EXPECT_EQ(copy->strRep(), "'present'");
    EXPECT_FALSE(copy->isConst());
    EXPECT_REFUSAL(value->attributeOp({0, Op::read}, nullptr, nullptr), "attribute SlotState");
    // With no text to parse, the type answers its default enumerator.
    EXPECT_EQ(value->type()->genericIf(nullptr, false)->strRep(), "'unknown'");
}

// Enumerator names are resolved like attribute names and answer a number. The name "value" answers
// 1 beside the enumerator that has the same number. Names are case sensitive, and an enumerator of
// another enumeration is not found.
TEST_F(Operations, AnEnumerationNamesItsEnumeratorsAsAnyInterfaceDoes) {
    struct Case {
        Zym::ZymType* type;
        char const* name;
        std::string answer;
    };
    using Fan::SlotConfig;
    using Fan::SlotStatus;
    for (auto const& [type, name, answer] : std::initializer_list<Case>{
             {SlotConfig::_fwkType_FanTrayDetectionType(), "dmSeeprom", "1"},
             {SlotConfig::_fwkType_FanTrayDetectionType(), "dmIntegrated", "5"},
             {SlotConfig::_fwkType_FanTrayDetectionType(), "value", "1"},
             {SlotStatus::_fwkType_SlotState(), "notPresentOrNoSeeprom", "3"},
             {SlotStatus::_fwkType_SlotState(), "Value", "attribute Value"},
             {SmbusControllerStatus::_fwkType_State(), "unknown", "0"},
             {SmbusControllerStatus::_fwkType_State(), "failed", "2"},
             {SmbusControllerStatus::_fwkType_State(), "dmSeeprom", "attribute dmSeeprom"},
         }) {
        auto const value = type->genericIf(nullptr, true);
        std::string got;
        // The number is stored only if the lookup succeeds, so the comparison below takes it when
        // nothing was raised and the refusal text otherwise.
        auto const refusal = refusalOf([&] { got = std::to_string(value->attributeId(name)); });
        EXPECT_EQ(refusal == "none" ? got : refusal, answer) << type->name().view() << " " << name;
    }
}

TEST_F(Operations, AReadAllocatesOnlyItsResult) {
    auto const any = box(slot());
    // Boxed beforehand, so that its own allocation is not measured.
    Any const no = box(false);
    auto it = any->attributeIteratorConst(390);
    for (Zym::String8 const name : {"ready", "diagsMode"}) {
        auto const run = [&](int op, Any const& value) {
            return allocationsOf([&] {
                // The name is looked up within the measured part, so the lookup must not allocate
                // either.
                any->attributeOp({any->attributeId(name), op}, nullptr, value);
            });
        };
        run(Op::read,
            nullptr); // The first use of an inherited attribute makes the interface of the base.
        // A write has no result to allocate, while a read makes exactly one object, the answer.
        // This holds for an own and for an inherited attribute.
        EXPECT_EQ(run(Op::write, no), 0U) << name;
        EXPECT_EQ(run(Op::read, nullptr), 1U) << name;
    }
    EXPECT_EQ(allocationsOf([&] { ++it; }), 0U);
}

} // namespace
