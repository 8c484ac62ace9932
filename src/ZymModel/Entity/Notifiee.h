#pragma once

// The bases of the notification interfaces of the entity types.

#include <Zym/Entity.h>

#include <cstdint>

namespace Zym::Model {

/// The base of `E::NotifieeConst`, for a type that derives directly from `Entity`.
template <class E>
class ZYM_API NotifieeOf : public Entity::NotifieeConst {
public:
    /// Null while detached.
    Ptr<E const> notifier() const { return static_cast<E const*>(rawNotifier()); }

private:
    Entity const* asNotifier(PtrInterface const* object) const final {
        return dynamic_cast<E const*>(object);
    }
};

/// The base of `E::NotifieeConst`, for a type that derives from `Base`. Such a notifiee can also be
/// attached to a mere `Base`, and then hears just that type's attributes.
template <class E, class Base>
class ZYM_API DerivedNotifieeOf : public Base::NotifieeConst {
public:
    /// Null unless attached to an `E`.
    Ptr<E const> notifier() const { return dynamic_cast<E const*>(this->rawNotifier()); }

private:
    friend typename E::NotifieeConst;

    DerivedNotifieeOf() noexcept { this->derivedInterfaceIs(typeid(typename E::NotifieeConst)); }
};

/// The base of `E::Notifiee`, an observer that may also change what it observes.
template <class E>
class ZYM_API MutableNotifieeOf : public E::NotifieeConst {
public:
    Ptr<E> notifier() const { return const_cast<E*>(E::NotifieeConst::notifier().get()); }
};

} // namespace Zym::Model

/// Follows the keyed callback of a collection: two hooks that the entity never calls, and the slots
/// in which a generic interface keeps the changes that it has deferred.
#define ZYM_COLLECTION_HOOKS(Attr, attr, Key)                                                      \
    virtual void on##Attr##zymImmediate() {}                                                       \
    virtual void on##Attr() {}                                                                     \
    Key attr##LastKey{};                                                                           \
    std::uint8_t attr##ChangeCount = 0
