#pragma once

// `attributeOp` for each kind of attribute. Every check and conversion comes before the entity is
// reached, so a call that is refused here changes nothing.

#include <ZymModel/Entity/Lookup.h>
#include <ZymModel/Generic/ArgumentList.h>

namespace Zym::Generic {

using Op = GenericIf::AttributeOp;

/// One call of `attributeOp`.
struct Request {
    Op::OpId op;
    Ptr<GenericIf const> const& key;
    Ptr<GenericIf> const& value;
    bool isConst;
};

template <class A>
void refuseKey(Request const& request) {
    if (request.key)
        GenericIf::throwBadIndexAttrException(A::name);
}

/// What the type exception calls the key of `A` when it is missing.
template <Model::AnyCollection A>
constexpr char const* keyName() {
    if constexpr (A::kind == Model::Kind::references)
        return "zym_index";
    else if constexpr (A::kind == Model::Kind::pins)
        return "gpio_Id";
    else
        return A::Member::Schema::Key::name;
}

template <Model::AnyCollection A>
typename A::Key keyFrom(Ptr<GenericIf const> const& key) {
    return unbox<typename A::Key>(key, keyName<A>());
}

// In what follows, `owner()` gives the entity or value, and raises an exception if there is none.

template <class A, class Owner>
Ptr<GenericIf> operate(Request const& request, Owner owner) {
    refuseKey<A>(request);
    if (request.op == Op::read)
        return box(A::read(*owner()), request.isConst);
    if constexpr (A::kind != Model::Kind::parameter) {
        if (request.op == Op::write) {
            auto const value = unbox<typename A::Value>(request.value, A::name);
            (*owner().*A::setter)(value);
            return nullptr;
        }
    }
    GenericIf::throwOpNotSupportedException(A::name, request.op, false);
}

template <Model::AnyCollection A, class Owner>
Ptr<GenericIf> insert(Request const& request, Owner owner) {
    if constexpr (A::kind == Model::Kind::references) {
        auto const key = keyFrom<A>(request.key);
        auto const target = unbox<typename A::Element>(request.value);
        (*owner().*A::setter)(key, target);
        return nullptr;
    } else if constexpr (A::kind == Model::Kind::values) {
        refuseKey<A>(request);
        auto const value = unbox<typename A::Element>(request.value, A::name);
        (*owner().*A::setter)(value);
        return nullptr;
    } else {
        refuseKey<A>(request);
        auto const arguments = unpack(Model::InstantiationArguments<typename A::Member>(),
                                      elementsOf(request.value.get()), A::name);
        auto const instantiate = [&](auto const&... each) {
            return (*owner().*A::setter)(each...);
        };
        return box(std::apply(instantiate, arguments), request.isConst);
    }
}

template <Model::AnyCollection A, class Owner>
Ptr<GenericIf> operate(Request const& request, Owner owner) {
    switch (request.op) {
    case Op::read: {
        auto const key = keyFrom<A>(request.key);
        return box(Model::lookUp(A::read(*owner()), key), request.isConst);
    }
    case Op::memberCount:
        return box<unsigned>(A::of(*owner()).size(), request.isConst);
    case Op::modificationCount:
        return box<unsigned>(A::of(*owner()).version(), request.isConst);
    case Op::contains: {
        auto const key = keyFrom<A>(request.key);
        return box(A::of(*owner()).find(key) != nullptr, request.isConst);
    }
    case Op::write:
        return insert<A>(request, owner);
    case Op::remove: {
        auto const key = keyFrom<A>(request.key);
        return box((*owner().*A::remover)(key), request.isConst);
    }
    default:
        GenericIf::throwOpNotSupportedException(A::name, request.op, false);
    }
}

} // namespace Zym::Generic
