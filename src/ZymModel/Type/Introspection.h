#pragma once

// What the introspection reactor is told of each type: a fold over the type's table.

#include <Zym/IntrospectionReactor.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Value/TypeOf.h>

namespace Zym::Model {

template <class T>
concept EntityType = std::is_base_of_v<Entity, T>;

template <class A>
constexpr ZymAttr::AttrFlags attrFlagsOf() {
    using namespace AttrAccess;
    using namespace AttrNature;
    ZymAttr::AttrFlags flags{readable | data | declared | stored, visible};
    auto const add = [&](bool applies, std::uint32_t access, std::uint32_t nature = 0) {
        flags.first |= applies ? access : 0;
        flags.second |= applies ? nature : 0;
    };
    add(A::kind == Kind::parameter, 0, constant);
    add(A::kind != Kind::parameter, writable, variable);
    add(ConstructorArgument<A>, constructorArgument);
    add(Notifying<A>, notifying);
    add(A::has(Trait::virtualOperations), virtualOperations);
    add(AnyCollection<A>, keyedCollection);
    add(isPtr<typename A::Value> || A::kind == Kind::references, reference);
    add(OwningCollection<A>, reference, instantiating);
    return flags;
}

/// Appends the names and types of `arguments` to a type, or to a collection attribute.
template <class Described, class Arguments>
void describeArguments(Described& described, Arguments arguments) {
    forEach(arguments, [&]<class A>(A) {
        described.constructorArgNameQEnq(A::name);
        described.constructorArgTypeQEnq(qualifiedNameOf<typename A::Value>());
    });
}

// The steps that are the same for every type.

/// Opens the scope of a type whose values have `size` bytes.
ZYM_API void beginValueType(IntrospectionReactor& reactor, ZymType& type, std::size_t size);
ZYM_API void beginEntityType(IntrospectionReactor& reactor, ZymType& type, std::size_t size);
ZYM_API void announceEnumeration(IntrospectionReactor& reactor, EnumTable const& table);
ZYM_API void announceInheritedAttributes(IntrospectionReactor& reactor, ZymType& type);
ZYM_API void announceAttribute(IntrospectionReactor& reactor, ZymType& type,
                               Ptr<ZymAttr> const& attr);
ZYM_API void announceHasAttrLogInterface(IntrospectionReactor& reactor, ZymType& type);
ZYM_API void announceKey(IntrospectionReactor& reactor, ZymType& type, ZymType* keyType);

/// A collection that owns its members.
template <class A>
void announceCollection(IntrospectionReactor& reactor, ZymType& owner) {
    using Member = typename A::Member;
    Name const keyName = Member::Schema::Key::name;
    auto& attributes = *owner.type_Attr();
    attributes.attrDel(A::name);
    auto const attr =
        attributes.attrIs(A::name, descriptorOf<Member>(), attributes.attr(keyName).get(), nullptr,
                          attrFlagsOf<A>(), A::id);
    attr->keyTypeIs(descriptorOf<typename A::Key>());
    if constexpr (OwningCollection<A>) {
        describeArguments(*attr, InstantiationArguments<Member>());
        attr->namedByKeyIs(isNamedByKey<Member>);
    }
    attr->keyAttrNameIs(keyName);
    attr->introspectionFlagsIs(
        AttrRole::field | AttrRole::owning |
        (A::has(Trait::defaultCollection) ? AttrRole::defaultCollection : 0));
    announceAttribute(reactor, owner, attr);
}

template <class T>
void announceOwnAttributes(IntrospectionReactor& reactor, ZymType& type) {
    forEach(OwnAttributes<T>(), [&]<class A>(A) {
        auto const define = [&](ZymType* valueType, ZymType* keyType) {
            reactor.defNoninstantiatingAttr(&type, A::name, valueType, keyType, attrFlagsOf<A>(),
                                            AttrRole::field, A::id);
        };
        if constexpr (A::kind == Kind::references)
            define(descriptorOf<typename A::Member>(), descriptorOf<typename A::Key>());
        else if constexpr (AnyCollection<A>)
            announceCollection<A>(reactor, type);
        else
            define(descriptorOf<typename A::Value>(), nullptr);
    });
}

template <EntityType E>
void announceEntityType(IntrospectionReactor& reactor, ZymType& type) {
    beginEntityType(reactor, type, sizeof(E));
    describeArguments(type, ConstructorArguments<E>());
    announceInheritedAttributes(reactor, type);
    forEach(typename E::Schema::Enumerations(),
            [&]<class Enum>(Enum) { announceEnumeration(reactor, enumTable<Enum>); });
    announceHasAttrLogInterface(reactor, type);
    announceOwnAttributes<E>(reactor, type);
    if constexpr (Keyed<E>)
        announceKey(reactor, type, descriptorOf<typename E::Schema::Key::Value>());
    forEach(OwnAttributes<E>(), [&]<class A>(A) {
        if constexpr (A::has(Trait::defaultCollection))
            type.defaultCollectionIs(type.type_Attr()->attr(A::name));
    });
}

template <class T>
void announceType(IntrospectionReactor& reactor) {
    if constexpr (Enumeration<T>) {
        announceEnumeration(reactor, enumTable<T>);
    } else {
        ZymType& type = *descriptorOf<T>();
        if constexpr (EntityType<T>) {
            announceEntityType<T>(reactor, type);
        } else {
            beginValueType(reactor, type, sizeof(T));
            if constexpr (requires { typename T::Schema; }) {
                describeArguments(type, OwnAttributes<T>());
                announceOwnAttributes<T>(reactor, type);
            }
        }
        reactor.handleScopeExit();
    }
}

} // namespace Zym::Model
