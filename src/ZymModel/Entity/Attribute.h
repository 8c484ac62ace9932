#pragma once

// The kinds of attribute, from which each type builds its table: the nested struct `Schema`.
// Everything else that the libraries do with a type is a fold over that table.

#include <Zym/Entity.h>
#include <Zym/HashMap.h>
#include <ZymModel/Entity/List.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Zym::Model {

/// A string literal as a template argument.
template <std::size_t size>
struct Literal {
    constexpr Literal(char const (&text)[size]) { std::copy_n(text, size, chars); }
    char chars[size]{};
};

template <class Pointer>
struct MemberPointer;
template <class T, class C>
struct MemberPointer<T C::*> {
    using Class = C;
    using Type = T;
};
template <auto member>
using ClassOf = typename MemberPointer<decltype(member)>::Class;
template <auto member>
using TypeOf = typename MemberPointer<decltype(member)>::Type;

enum class Kind { name, parameter, setting, single, local, references, values, children, pins };

/// What sets an attribute apart from others of its kind.
namespace Trait {
inline constexpr unsigned none = 0;
/// Its operations are virtual in the entity class.
inline constexpr unsigned virtualOperations = 1;
/// A new flow does not owe it, because it has just travelled as a constructor argument.
inline constexpr unsigned startsClean = 2;
/// It is the default collection of its type.
inline constexpr unsigned defaultCollection = 4;
} // namespace Trait

/// What every line of a table says.
template <Kind kind_, AttributeId id_, Literal name_, auto field, unsigned traits = Trait::none>
struct Attribute {
    using Owner = ClassOf<field>;
    using Value = TypeOf<field>;
    static constexpr Kind kind = kind_;
    static constexpr AttributeId id = id_;
    static constexpr char const* name = name_.chars;

    static constexpr bool has(unsigned trait) { return (traits & trait) != 0; }

    /// The field itself; nothing is counted.
    static Value& of(Owner& owner) noexcept { return owner.*field; }
    static Value const& of(Owner const& owner) noexcept { return owner.*field; }
    /// The field as the non-const accessor reads it.
    static Value& read(Owner& owner) noexcept {
        if constexpr (std::is_base_of_v<Entity, Owner>)
            owner.zymCountAccess();
        return owner.*field;
    }
};

template <Kind kind, AttributeId id, Literal name, auto field, auto setter_, auto callback_,
          unsigned traits>
struct Settable : Attribute<kind, id, name, field, traits> {
    static constexpr auto setter = setter_;
    static constexpr auto callback = callback_;
};

// The operations of a collection are overloaded; these types pick the keyed ones.
template <auto map>
using KeyOf = typename TypeOf<map>::KeyType;
template <auto map>
using ElementOf = decltype(TypeOf<map>::valueOf(std::declval<typename TypeOf<map>::MemberType&>()));
template <auto map>
using Remover = ElementOf<map> (ClassOf<map>::*)(KeyOf<map>);
template <auto map>
using KeyedCallback = void (ClassOf<map>::NotifieeConst::*)(KeyOf<map>);

template <Kind kind, AttributeId id, Literal name, auto map, auto setter, auto remover_,
          auto notifier_, auto callback, auto lastKey_, auto changeCount_, unsigned traits>
struct Collection : Settable<kind, id, name, map, setter, callback, traits> {
    using Map = TypeOf<map>;
    using Key = KeyOf<map>;
    /// What the map holds: an entry, or the child itself.
    using Stored = typename Map::MemberType;
    /// The entity or value type of the members.
    using Member = typename Map::ValueType;
    /// A member as the operations pass it: a `Ptr`, or a value.
    using Element = ElementOf<map>;
    static constexpr auto remover = remover_;
    static constexpr auto notifier = notifier_;
    static constexpr auto lastKey = lastKey_;
    static constexpr auto changeCount = changeCount_;
};

/// The words that a table is written in.
struct Vocabulary {
    template <class... Lines>
    using Attributes = List<Lines...>;

    static constexpr unsigned virtualOperations = Trait::virtualOperations;
    static constexpr unsigned startsClean = Trait::startsClean;
    static constexpr unsigned defaultCollection = Trait::defaultCollection;

    /// The entity's name, as a constructor argument or as a key.
    struct EntityName {
        using Value = Name;
        static constexpr Kind kind = Kind::name;
        static constexpr AttributeId id = AttrId::name;
        static constexpr char const* name = "name";
        static Name read(Entity const& entity) { return entity.name(); }
    };

    /// A constructor argument that never changes, or a field of a value type.
    template <AttributeId id, Literal name, auto field>
    using Parameter = Attribute<Kind::parameter, id, name, field>;

    /// A constructor argument that has a mutator too.
    template <AttributeId id, Literal name, auto field, auto setter, auto callback,
              unsigned traits = Trait::none>
    using Setting = Settable<Kind::setting, id, name, field, setter, callback, traits>;

    /// A value or a reference with a mutator.
    template <AttributeId id, Literal name, auto field, auto setter, auto callback,
              unsigned traits = Trait::none>
    using Single = Settable<Kind::single, id, name, field, setter, callback, traits>;

    /// A value with a mutator but no callback: nobody hears of it, so it is not mirrored either.
    template <AttributeId id, Literal name, auto field, auto setter, unsigned traits = Trait::none>
    using Local = Settable<Kind::local, id, name, field, setter, nullptr, traits>;

// The collections differ in their kind alone.
#define ZYM_COLLECTION_KIND(Word, kind)                                                            \
    template <AttributeId id, Literal name, auto map, auto setter, Remover<map> remover,           \
              auto notifier, KeyedCallback<map> callback, auto lastKey, auto changeCount,          \
              unsigned traits = Trait::none>                                                       \
    using Word = Collection<kind, id, name, map, setter, remover, notifier, callback, lastKey,     \
                            changeCount, traits>

    /// References to entities that others own, by key.
    ZYM_COLLECTION_KIND(ReferenceMap, Kind::references);
    /// Values, each under a key that is one of its fields.
    ZYM_COLLECTION_KIND(ValueCollection, Kind::values);
    /// Entities that the owner makes and holds.
    ZYM_COLLECTION_KIND(Children, Kind::children);
    /// Children that are held through entries, and that a second instantiation leaves untouched.
    ZYM_COLLECTION_KIND(Pins, Kind::pins);
#undef ZYM_COLLECTION_KIND
};

template <class Base>
struct InheritedTable {
    using Type = typename Base::Schema;
};
template <>
struct InheritedTable<Entity> {
    using Type = Vocabulary;
};

/// The base of the table of entity type `E`. The table adds `qualifiedName`, a line for each of the
/// type's own attributes, and their list `All`, in the order of their ids. It may replace what
/// follows, and a root's has a `factory`.
template <class E, class B = Entity>
struct EntityTable : InheritedTable<B>::Type {
    using Self = E;
    using Base = B;
    /// The attribute that is an entity's key in the collections that own such entities.
    using Key = void;
    /// The enumerations that are nested in the class.
    using Enumerations = List<>;
    /// Whether the constructor takes a name, before the parameters and settings of `All`.
    static constexpr bool takesName = true;
};

template <class A>
concept OwningCollection = A::kind == Kind::children || A::kind == Kind::pins;
template <class A>
concept EntryCollection = A::kind == Kind::references || A::kind == Kind::values;
template <class A>
concept AnyCollection = OwningCollection<A> || EntryCollection<A>;
template <class A>
concept ConstructorArgument = A::kind == Kind::parameter || A::kind == Kind::setting;
/// A single attribute that has a callback.
template <class A>
concept NotifyingSingle = A::kind == Kind::single || A::kind == Kind::setting;
/// An attribute that has a callback, and is therefore logged.
template <class A>
concept Notifying = NotifyingSingle<A> || AnyCollection<A>;

template <class E>
concept Derived = !std::is_same_v<typename E::Schema::Base, Entity>;
template <class E>
concept Root = requires {
    E::Schema::factory;
};
template <class E>
concept Keyed = !std::is_void_v<typename E::Schema::Key>;

template <class E>
using OwnAttributes = typename E::Schema::All;

template <class E>
constexpr auto everyAttribute() {
    if constexpr (Derived<E>)
        return everyAttribute<typename E::Schema::Base>() + OwnAttributes<E>();
    else
        return OwnAttributes<E>();
}
/// Those of the bases first.
template <class E>
using EveryAttribute = decltype(everyAttribute<E>());

// The selections from a list of attributes that the folds make.
inline constexpr auto isArgument = []<class A>(A) {
    return std::bool_constant<ConstructorArgument<A>>();
};
inline constexpr auto isParameter = []<class A>(A) {
    return std::bool_constant<A::kind == Kind::parameter>();
};
inline constexpr auto isSetting = []<class A>(A) {
    return std::bool_constant<A::kind == Kind::setting>();
};
inline constexpr auto isNotifying = []<class A>(A) { return std::bool_constant<Notifying<A>>(); };
inline constexpr auto isCollection = []<class A>(A) {
    return std::bool_constant<AnyCollection<A>>();
};
inline constexpr auto isOwning = []<class A>(A) {
    return std::bool_constant<OwningCollection<A>>();
};

template <bool wanted>
using NameIf = std::conditional_t<wanted, List<Vocabulary::EntityName>, List<>>;

/// The arguments of `E`'s constructor, and of its creation record.
template <class E>
using ConstructorArguments =
    decltype(NameIf<E::Schema::takesName>() + select(OwnAttributes<E>(), isArgument));

/// The arguments from which a collection makes a member `E`, and which its announcement carries. A
/// member that is not keyed by its name is named by its key, or has no name.
template <class E>
using InstantiationArguments =
    decltype(NameIf<std::is_same_v<typename E::Schema::Key, Vocabulary::EntityName>>() +
             select(OwnAttributes<E>(), isArgument));

template <class E>
inline constexpr bool isNamedByKey =
    E::Schema::takesName && !std::is_same_v<typename E::Schema::Key, Vocabulary::EntityName>;

/// Calls `visit` with the attribute of the list that has `id`, and answers whether there is one.
template <class... A, class Visit>
constexpr bool visitById(List<A...>, [[maybe_unused]] AttributeId id,
                         [[maybe_unused]] Visit&& visit) {
    return ((A::id == id && (visit(A()), true)) || ...);
}

/// The same by name.
template <class... A, class Visit>
constexpr bool visitByName(List<A...>, [[maybe_unused]] std::string_view name,
                           [[maybe_unused]] Visit&& visit) {
    return ((A::name == name && (visit(A()), true)) || ...);
}

template <class... A>
constexpr std::array<AttributeId, sizeof...(A)> idsOf(List<A...>) {
    return {A::id...};
}

} // namespace Zym::Model
