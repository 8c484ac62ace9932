/*
 * Builds records for the victim's link from the fuzzer's choices. anyRecord() picks a kind of
 * record; the functions below it pick a type from the lists, an id and an attribute, and then
 * encode values that suit the attribute's type. Ids come from `ids_`, which gathers those found in
 * the victim and those drawn here, and idInUse() checks them against the victim before use.
 * Entities found that way serve as models, so that many records nearly match what is there. Every
 * decision consumes choices, so the order of the calls determines what an input means.
 */
#include <fuzz/Forger.h>

#include <ZymModel/Value/TypeOf.h>

namespace Fuzz {

using namespace Support;
using namespace Zym::Model;
using Zym::Entity;
using Zym::EntityId;
namespace AttrId = Zym::AttrId;

namespace {

// The wrappers let a list be passed by value and its elements visited without making an entity.
template <class... E>
using TypeList = List<std::type_identity<E>...>;

using TypesWithState =
    TypeList<Fan::Config, Fan::SlotConfig, Fan::SupportedFanTray, Fan::Status, Fan::SlotStatus,
             FanController::Config, FanController::SmbusControllerConfig, FanController::FanConfig,
             FanController::TempSensorConfig, FanController::Status,
             FanController::SmbusControllerStatus, SmbusIvro::IvroDesc, Gpio::PinConfig>;
// Starts with a comma, so that each expansion continues the list after Gpio::PinStatus.
#define AND_TYPE(Namespace, E) , Namespace::E
using AllTypes =
    decltype(TypesWithState() + TypeList<FanController::VoltageSensorConfig,
                                         Gpio::PinStatus ZYM_PLAIN_ENTITIES(AND_TYPE)>());
#undef AND_TYPE

/// Calls `visit` with one element of `list`.
template <class Elements, class Visit>
void visitOne(Choices& choices, Elements list, Visit visit) {
    // Counts down to the element chosen: from 2, the elements see 2, 1 and 0, and the third is
    // visited. The comma expression then yields true, which ends the search. The list must not be
    // empty, as below() divides by its size.
    auto before = choices.below(Elements::size);
    anyOf(list, [&](auto element) { return before-- == 0 && (visit(element), true); });
}

} // namespace

// Ids

Entity* Forger::entityOf(EntityId id) const {
    // Null if the victim has no adapter under this id.
    auto const* const adapter = victim_.reactor(id);
    return adapter ? adapter->zymNotifierEntity() : nullptr;
}

// The reverse of entityOf(). A null entity, or one without an adapter on the victim's link, gives
// `nobody`.
EntityId Forger::idOf(Entity const* entity) const {
    auto const adapter = entity ? entity->zymNboAttrLogSa(victim_.out()) : nullptr;
    return adapter ? adapter->entityId() : nobody;
}

/// An id whose adapter passes `test`, or `nobody`. Of very many, the oldest and the newest are
/// within reach.
template <class Test>
EntityId Forger::idInUse(Test test) {
    constexpr std::size_t longestGap = 4, reach = 64;
    // Takes up ids that the victim has assigned since the last call. Each find moves the limit, so
    // the loop stops only after four unused numbers in a row: with 10 as the last, a find at 12
    // extends the search to 16.
    for (auto number = victimsLastNumber_ + 1; number <= victimsLastNumber_ + longestGap; ++number)
        if (auto const id = EntityId::fromNumber(number, true); victim_.reactor(id)) {
            ids_.push_back(id);
            victimsLastNumber_ = number;
        }

    // The lowest bit of the byte chooses the end to count from, and the rest where to start. With
    // 100 ids, a 5 starts two from the newest, at index 97, and a 0 at the oldest. If there are no
    // ids, `count` is 0 and the division by it is never reached.
    std::size_t const start = choices_.byte(), count = std::min(ids_.size(), reach);
    for (std::size_t step = 0; step < count; ++step) {
        auto const index = (start / 2 + step) % count;
        auto const id = ids_[start % 2 == 0 ? index : ids_.size() - 1 - index];
        // Asks again, because `ids_` keeps ids after they have gone out of use.
        if (auto const* const adapter = victim_.reactor(id); adapter && test(*adapter))
            return id;
    }
    return nobody;
}

// The type has to match exactly; an entity of a derived type is passed over.
template <class E>
EntityId Forger::idOfAny() {
    return idInUse([](auto const& adapter) {
        auto const* const entity = adapter.zymNotifierEntity();
        return entity && entity->fwkType() == E::_fwkType();
    });
}

EntityId Forger::anyId() {
    // One in 16 is made up from a single byte, with or without the top bit, and need not be in
    // use.
    if (choices_.oneIn(16))
        return EntityId(choices_.among({0ULL, 1ULL << 63}) | choices_.byte());
    return idInUse([](auto const&) { return true; });
}

// Numbers start at 1. The id is remembered at once, so later records may use it whether or not the
// victim accepted it.
EntityId Forger::newId() { return ids_.emplace_back(EntityId::fromNumber(++idsDrawn_, false)); }

// Values

template <class T>
std::string Forger::wireForm(T const& value) const {
    // A reference is sent as an id, an enumeration as 32 bits and a scalar type as its underlying
    // value.
    if constexpr (Zym::isPtr<T>) {
        return bytesOf(idOf(value.get()));
    } else if constexpr (std::is_enum_v<T>) {
        return bytesOf(static_cast<std::uint32_t>(value));
    } else if constexpr (Zym::ScalarType<T>) {
        return bytesOf(value.value());
    } else {
        return bytesOf(value);
    }
}

/// Values are few, so that they often meet a key or a parameter that is there.
template <class T>
std::string Forger::anyValue() {
    if constexpr (Zym::isPtr<T>) {
        // One reference in eight ignores the type: three quarters of those are `nobody`, the rest
        // any id.
        if (choices_.oneIn(8))
            return bytesOf(choices_.oneIn(4) ? anyId() : nobody);
        return bytesOf(idOfAny<Target<T>>());
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        if (choices_.oneIn(4)) // Another one in each round of a burst.
            return bytesOf(std::to_string(idsDrawn_));
        return bytesOf(choices_.among({"a", "b", "c", "slot", "tray", "bus", ""}));
    } else if constexpr (Zym::ScalarType<T>) {
        return anyValue<typename T::Representation>();
    } else if constexpr (std::is_class_v<T>) {
        // A null model makes every field a fresh value.
        return argumentsLike(static_cast<T*>(nullptr), OwnAttributes<T>());
    } else {
        using Number = std::conditional_t<std::is_enum_v<T>, std::uint32_t, T>;
        // 1 stands first because among() gives its first entry for a zero byte, and so also once
        // the input has run out.
        return bytesOf(static_cast<Number>(choices_.among({1, 0, 2, 3, 255})));
    }
}

/// The arguments from which `model` was made, but for some of the settings and at most one of the
/// others. Any, if it is null.
template <class E, class... A>
std::string Forger::argumentsLike(E* model, List<A...> arguments) {
    // Only 1 to n change an argument, the one at that place. With three arguments the range is 0
    // to 6: a 2 changes the second, 4 to 6 never reach zero, and 0 wraps around to a huge number.
    auto untilChange = choices_.below(2 * sizeof...(A) + 1);
    std::string bytes;
    forEach(arguments, [&]<class Argument>(Argument) {
        // The countdown has to come first, so that it runs for every argument. The test for null
        // keeps read() from a null model.
        bool const differs =
            --untilChange == 0 || !model || (Argument::kind == Kind::setting && choices_.oneIn(2));
        bytes += differs ? anyValue<typename Argument::Value>() : wireForm(Argument::read(*model));
    });
    return bytes;
}

// Records

Record Forger::anyRecord() {
    if (!choices_.oneIn(4))
        return entityRecord();
    if (choices_.oneIn(4))
        return anyCreation();
    // The comparison catches answers for which no id fitted. A release has more bytes after its
    // id, so it never equals a bare `nobody` and is sent in any case.
    auto const record =
        releaseRecord(choices_.among({AttrId::gone, AttrId::keep, AttrId::release}));
    // A stray answer ends the link, so it is rare.
    return record.payload != bytesOf(nobody) ? record : entityRecord();
}

Record Forger::releaseRecord(Zym::AttributeId kind) {
    // A release is for an id outside the second half; the answers are for an id whose adapter
    // awaits its release.
    auto const fits = [kind](auto const& adapter) {
        return kind == AttrId::release ? !adapter.entityId().isOfSecondHalf()
                                       : adapter.awaitsRelease();
    };
    auto payload = bytesOf(choices_.oneIn(16) ? anyId() : idInUse(fits));
    if (kind == AttrId::release)
        payload += bytesOf(choices_.oneIn(2) ? 0 : victim_.out()->recordsWritten());
    return {theLink, kind, payload};
}

template <class E>
Record Forger::creation(E* model) {
    auto typeNames = bytesOf(qualifiedNameOf<E>());
    // One time in eight an unknown type name comes first, either alone or followed by the right
    // one.
    if (choices_.oneIn(8))
        typeNames = bytesOf("Unknown") + (choices_.oneIn(2) ? "" : typeNames);
    auto const arguments = argumentsLike(model, ConstructorArguments<E>());
    return Support::creationOf(typeNames, arguments, choices_.oneIn(16) ? anyId() : newId());
}

Record Forger::creationOf(Entity& root) {
    Record record;
    forEach(TypesWithState(), [&]<class E>(std::type_identity<E>) {
        // A root of none of these types leaves the record empty.
        if (auto* const typed = dynamic_cast<E*>(&root))
            record = creation(typed);
    });
    return record;
}

Record Forger::anyCreation() {
    // Half the time the model is one of the first four roots, so `trees_` must hold at least that
    // many.
    if (choices_.oneIn(2))
        return creationOf(*trees_.roots()[choices_.below(4)]);
    Record record;
    visitOne(choices_, AllTypes(), [&]<class E>(std::type_identity<E>) {
        // The cast relies on idOfAny() matching the type exactly. If the victim has no such
        // entity, the model is null and all arguments are made up.
        record = creation(static_cast<E*>(entityOf(idOfAny<E>())));
    });
    return record;
}

Record Forger::entityRecord() {
    if (choices_.oneIn(16))
        return {anyId(), AttrId::syncMode, bytesOf(choices_.below(4))};
    Record record;
    visitOne(choices_, TypesWithState(), [&]<class E>(std::type_identity<E>) {
        // The addressee normally has the type whose attributes are used below. One time in 32 it
        // may be any other, or none.
        auto const to = choices_.oneIn(32) ? anyId() : idOfAny<E>();
        auto const attributes = EveryAttribute<E>();
        // Announcements have the most ways to go.
        visitOne(choices_, select(attributes, isNotifying) + select(attributes, isOwning),
                 [&]<class A>(A) { record = attributeRecord<A>(to); });
    });
    return record;
}

template <class A>
Record Forger::attributeRecord(EntityId to) {
    if (choices_.oneIn(AnyCollection<A> ? 4 : 16))
        return markerOf(to, A::id, choices_.among({begins, ends, aborts, ends + 1}));

    if constexpr (OwningCollection<A>) {
        if (!choices_.oneIn(4))
            return announcementOf<A>(to);
        // A deletion is sent under the negated id of the attribute, with the key alone as payload.
        Record const deletion{to, -A::id, anyValue<typename A::Key>()};
        if (!choices_.oneIn(8))
            return deletion;
        return {to, -AttrId::wrapped, bytesOf(8_u16, 0_u16, deletion.attribute) + deletion.payload};
    } else if constexpr (AnyCollection<A>) {
        if (choices_.oneIn(4))
            return {to, -A::id, anyValue<typename A::Key>()};
        // Only references put a key in front of the element.
        auto const key = A::kind == Kind::references ? anyValue<typename A::Key>() : "";
        return {to, A::id, key + anyValue<typename A::Element>()};
    } else if constexpr (std::is_same_v<typename A::Value, Zym::String8>) {
        auto const offset = choices_.below(3);
        return pieceOf(to, A::id, "p", offset, choices_.among({0U, 1U, 2U, -1U}));
    } else {
        return {to, A::id, anyValue<typename A::Value>()};
    }
}

/// An announcement takes after an entity that is on the link. Under that one's id it confirms a
/// member or adopts an orphan, and under a new id it replaces or adds one. A few have bytes after
/// the id, which a reader ignores, and a few are wrapped, with or without an offset of the id that
/// skips bytes after the arguments.
template <class A>
Record Forger::announcementOf(EntityId to) {
    using Member = typename A::Member;
    // Without a member of this type on the link this is `nobody`, so the model is null, the
    // arguments are made up, and the id below cannot be the model's.
    auto const modelsId = idOfAny<Member>();
    auto const arguments =
        argumentsLike(static_cast<Member*>(entityOf(modelsId)), InstantiationArguments<Member>());
    auto const id = choices_.oneIn(16)                        ? anyId()
                    : choices_.oneIn(2) && modelsId != nobody ? modelsId
                                                              : newId();
    auto const padding = choices_.oneIn(8) ? std::string(1 + choices_.below(8), '\xa5') : "";
    if (!choices_.oneIn(8))
        return {to, A::id, arguments + bytesOf(id) + padding, announcement};

    // The offset leads past the arguments and the skipped bytes to the id: 10 bytes of arguments
    // and 3 skipped give 12 + 10 + 3 = 25. Without one the field is 0 and nothing is skipped, so
    // the id follows the arguments directly.
    bool const hasOffset = choices_.oneIn(2);
    auto const skipped = hasOffset ? std::string(choices_.below(4), '\x5a') : "";
    // The wrapper and the word of an addition take 12 bytes.
    auto const offset = hasOffset ? 12 + arguments.size() + skipped.size() : 0;
    return {to, AttrId::wrapped,
            bytesOf(8_u16, static_cast<std::uint16_t>(offset), A::id, 0U) + arguments + skipped +
                bytesOf(id) + padding};
}

} // namespace Fuzz
