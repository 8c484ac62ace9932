#pragma once

// The notification walk, and the mutator of a single attribute.

#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Entity/Hold.h>

#include <exception>

namespace Zym::Model {

/// A notifiee that throws is told so. This answers what it throws in turn, if anything.
[[gnu::cold]] inline std::exception_ptr tellOfException(Entity::NotifieeConst& notifiee,
                                                        AttributeId id) noexcept {
    try {
        notifiee.onNotificationException(id);
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

/// Calls `call` with each notifiee of a snapshot of the entity's list. One that throws is told so,
/// and the walk goes on. What it throws in answer ends the walk, once the stream adapters have
/// heard, whose peers would miss the change for good. A teardown has nobody to throw to, and
/// completes.
template <class Call>
[[gnu::noinline]] void walkNotifiees(Entity const& entity, AttributeId id, Call call) {
    bool const mustComplete = entity.isDying(); // A callback may destroy the entity.
    for (SnapshotIterator notifiee(entity.notifiees()); notifiee; ++notifiee) {
        try {
            Expect const anything(Exception::any);
            call(*notifiee);
        } catch (...) {
            auto const answer = tellOfException(*notifiee, id);
            if (!answer || mustComplete)
                continue;
            while (++notifiee && (*notifiee).servesStreamAdapter()) {
                try {
                    call(*notifiee);
                } catch (...) {
                    tellOfException(*notifiee, id);
                }
            }
            std::rethrow_exception(answer);
        }
    }
}

/// Calls the callback of `A`, with the key if it is a collection.
template <class A, class... Key>
void notify(typename A::Owner const& owner, Key const&... key) {
    using Interface = typename A::Owner::NotifieeConst;
    if (owner.notifiees().empty())
        return;
    walkNotifiees(owner, A::id, [&key...](Entity::NotifieeConst& notifiee) {
        // Only the list of a derived type can hold notifiees of another interface.
        if constexpr (!Derived<typename A::Owner>)
            (static_cast<Interface&>(notifiee).*A::callback)(key...);
        else if (auto* const own = notifiee.zymAs<Interface>())
            (own->*A::callback)(key...);
    });
}

inline void notifyZeroReferences(Entity const& entity) {
    walkNotifiees(entity, AttrId::zeroReferences,
                  [](Entity::NotifieeConst& notifiee) { notifiee.onZeroReferences(); });
}

/// `<attr>Is(value)`
template <class A>
void assign(typename A::Owner& owner, typename A::Value const& value) {
    if (A::of(owner) == value)
        return;
    auto const held = holdAcrossRelease<typename A::Value>(owner);
    A::of(owner) = value;
    owner.zymCountChange();
    if constexpr (Notifying<A>)
        notify<A>(owner);
}

/// `attributeString(id)`
template <class E>
String8 attributeString(E const& entity, AttributeId id) {
    char const* name = nullptr;
    visitById(OwnAttributes<E>(), id, [&]<class A>(A) { name = A::name; });
    return name ? String8(name) : entity.E::Schema::Base::attributeString(id);
}

} // namespace Zym::Model
