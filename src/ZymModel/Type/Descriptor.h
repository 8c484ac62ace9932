#pragma once

// The descriptors of the types, and the making of each one's singleton.

#include <Zym/GenericIfValue.h>
#include <Zym/Text.h>
#include <ZymModel/AttrLog/Announcement.h>
#include <ZymModel/AttrLog/ChildInput.h>
#include <ZymModel/Generic/ArgumentList.h>
#include <ZymModel/Value/TypeOf.h>

#include <tuple>

namespace Zym::Model {

template <class Descriptor>
inline ZymType* instance = nullptr;

template <class Descriptor>
[[gnu::noinline]] ZymType* makeDescriptor(void (&registerSchema)()) {
    registerSchema(); // If this runs in full, it makes every descriptor of the schema.
    if (instance<Descriptor>)
        return instance<Descriptor>;
    ZymType* const type = instance<Descriptor> = new Descriptor;
    type->referencesLeak();
    if (std::as_const(*type).baseType())
        type->baseType()->derivedTypeQEnq(type);
    return type;
}

/// The body of `_fwkType()`.
template <class Descriptor>
ZymType* singleton(void (&registerSchema)()) {
    return instance<Descriptor> ? instance<Descriptor> : makeDescriptor<Descriptor>(registerSchema);
}

/// The descriptor of an enumeration, a scalar or a value type.
template <class Interface>
class ValueDescriptor : public ValueType<Interface> {
public:
    using Value = typename Interface::Value;

    ValueDescriptor() : ValueType<Interface>(shortName(qualifiedNameOf<Value>())) {}

    using ValueType<Interface>::genericIf;
    Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const override {
        if constexpr (requires { typename Value::Schema; })
            return Interface::genericIfListConstructor(arguments);
        else
            return ZymType::genericIf(arguments, isConst);
    }
};

/// The member of collection `A` that a step of a path names.
template <OwningCollection A>
Ptr<Entity> childByKeyText(typename A::Owner const& owner, std::string_view key) {
    if constexpr (std::is_same_v<typename A::Key, Name>) {
        return lookUp(A::of(owner), key);
    } else {
        for (auto const& [id, child] : A::of(owner))
            if (valueToStrep(id) == key)
                return child;
        return nullptr;
    }
}

template <class E>
class EntityDescriptor : public ZymType {
    using Interface = typename E::GenericIf_;

public:
    EntityDescriptor()
        : ZymType(shortName(qualifiedNameOf<E>()), nullptr, E::Schema::Base::_fwkType(), {}) {}

    Ptr<Entity> newEntity(Name const& name, Dir* dir) const override {
        if constexpr (Root<E>)
            return E::Schema::factory(name);
        else
            return ZymType::newEntity(name, dir);
    }
    Ptr<Entity> newEntity(Ptr<NboAttrLog::In> const& in, Zym_BitSet, unsigned,
                          PtrInterface*) const override {
        AttrLog::Reader reader(*ValidPtr(in));
        return std::apply([](auto const&... arguments) { return make<E>(arguments...); },
                          reader.arguments(ConstructorArguments<E>()));
    }
    void childAttrLogIs(Ptr<ZymAttr const> const& attr, Ptr<PtrInterface> const& child,
                        Ptr<NboAttrLog::Out> const& out) const override {
        auto const announce = [&]<class A>(A) { AttrLog::announceOnRequest<A>(child, out); };
        if (attr && !visitByName(select(OwnAttributes<E>(), isOwning), attr->name(), announce))
            baseType()->childAttrLogIs(attr, child, out);
    }
    Announced announcedBy(AttributeId attribute, NboAttrLog::In& in) const override {
        return AttrLog::announcedBy<E>(attribute, in);
    }

    Ptr<GenericIf> keyOf(Entity const& entity, bool isConst) const override {
        if constexpr (Keyed<E>)
            return box(dynamic_cast<E const&>(entity).fwkKey(), isConst);
        else
            return nullptr;
    }
    bool haveSameKey(Entity const& a, Entity const& b) const override {
        if constexpr (Keyed<E>)
            return dynamic_cast<E const&>(a).fwkKey() == dynamic_cast<E const&>(b).fwkKey();
        else
            return true;
    }
    void forEachHeld(Entity const& holder, HeldVisitor const& visit) const override {
        auto const offer = [&]<class T>([[maybe_unused]] T const& value,
                                        [[maybe_unused]] bool isMember) {
            if constexpr (isPtr<T>) {
                if (value)
                    visit(*value, isMember);
            }
        };
        forEach(EveryAttribute<E>(), [&, &own = dynamic_cast<E const&>(holder)]<class A>(A) {
            if constexpr (AnyCollection<A>)
                for (auto const& [key, element] : A::of(own))
                    offer(element, OwningCollection<A>);
            else
                offer(A::of(own), false);
        });
    }
    Ptr<Entity> childOf(Entity const& owner, std::string_view collection,
                        std::string_view key) const override {
        Ptr<Entity> child;
        visitByName(select(EveryAttribute<E>(), isOwning), collection, [&]<class A>(A) {
            child = childByKeyText<A>(dynamic_cast<E const&>(owner), key);
        });
        return child;
    }

    using ZymType::genericIf;
    Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const override {
        if constexpr (Root<E>)
            return Interface::genericIfListConstructor(arguments);
        else
            return ZymType::genericIf(arguments, isConst);
    }
    Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const override {
        return make<Interface>(strepToValue<Ptr<E>>(text, nullptr), isConst);
    }
    Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const override {
        return make<Interface>(dynamic_cast<E*>(object), isConst);
    }
};

} // namespace Zym::Model
