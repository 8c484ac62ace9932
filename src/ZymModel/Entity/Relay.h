#pragma once

// Generic interfaces and stream adapters are not of their entity's notification interface, so they
// cannot be in its list. Each owns a relay that is, and that hands every callback on.

#include <Zym/Entity.h>

namespace Zym::Model {

/// A notifiee of an `E` that keeps neither the entity nor its `Owner` alive. The class that derives
/// from it adds the callbacks.
template <class E, class Owner>
class ZYM_API Relay : public E::Notifiee {
public:
    /// Null once the owner has gone; callbacks then do nothing.
    Ptr<Owner> zymReactorAdapter() const { return owner_; }
    void zymReactorAdapterIs(Ptr<Owner> const& owner) { owner_ = owner.get(); }
    PtrInterface::NotifieeConst* zymRawReactor() const override { return owner_; }

    /// The owner follows, unless this relay is a zombie.
    void hasNotificationActiveIs(bool active) override {
        if (active == this->hasNotificationActive())
            return;
        E::Notifiee::hasNotificationActiveIs(active);
        if (owner_ && !this->zymMarkedForDeletion())
            owner_->hasNotificationActiveIs(active);
    }
    void zymDoZombieReactors(bool zombie) override {
        if (zombie == this->zymMarkedForDeletion())
            return;
        if (this->rawNotifier())
            hasNotificationActiveIs(!zombie);
        this->zymMarkedForDeletionIs(zombie);
    }

    void onNotificationException(AttributeId id) override {
        if (auto const owner = zymReactorAdapter())
            owner->onNotificationException(id);
    }
    void onZeroReferences() override {
        auto const owner = zymReactorAdapter();
        if (owner)
            owner->onZeroReferences();
        hasNotificationActiveIs(false);
    }

protected:
    Relay(Ptr<E> const& entity, Ptr<Owner> const& owner, Zym_BitSet flags = {})
        : owner_(owner.get()) {
        this->zym_bitSetIs(flags);
        E::Notifiee::isRegisteredNotifieeIs(true);
        this->attachTo(entity.get());
        this->isWeakReferenceIs(true);
    }

private:
    Owner* owner_;
};

/// What `Owner`, the companion of `E`, adds to `Base` in order to have a relay. Where `Base` is the
/// companion of a base type it has a relay too, which follows every rebinding but stays
/// unregistered.
template <class E, class Owner, class Base>
class ZYM_API RelayOwner : public Base {
public:
    void notifierIs(Ptr<PtrInterface const> const& notifier) override {
        unregisterAllButOwnRelay(); // First: releasing the old entity may destroy this object.
        if (relay_)
            relay_->notifierIs(notifier);
        Base::notifierIs(dynamic_cast<E const*>(notifier.get()));
    }
    void hasNotificationActiveIs(bool active) override {
        if (active == this->hasNotificationActive())
            return;
        Base::hasNotificationActiveIs(active);
        if (relay_)
            relay_->hasNotificationActiveIs(active);
    }
    void zymDoZombieReactors(bool zombie) override {
        if (zombie == this->zymMarkedForDeletion())
            return;
        if (relay_)
            relay_->zymDoZombieReactors(zombie);
        this->zymMarkedForDeletionIs(zombie);
    }

    /// The entity; null if there is none.
    Ptr<E> notifier() const { return static_cast<E*>(this->rawNotifier()); }
    Ptr<Relay<E, Owner>> const& zymRelay() const noexcept { return relay_; }

protected:
    using Base::Base;

    ~RelayOwner() override {
        if (!relay_)
            return;
        relay_->isRegisteredNotifieeIs(false);
        relay_->notifierIs(nullptr);
        relay_->zymReactorAdapterIs(nullptr);
    }

    /// Completes the construction: from here on the owner has `relay`'s entity, and hears it.
    void adopt(Ptr<Relay<E, Owner>> relay) {
        relay_ = std::move(relay);
        unregisterAllButOwnRelay();
        this->bind(relay_->rawNotifier());
    }

private:
    /// With the relay of the base in the list too, an inherited attribute would be heard twice.
    void unregisterAllButOwnRelay() {
        if constexpr (requires(Base const& base) { base.zymRelay(); })
            Base::zymRelay()->isRegisteredNotifieeIs(false);
        this->isRegisteredNotifieeIs(false);
    }

    Ptr<Relay<E, Owner>> relay_;
};

} // namespace Zym::Model
