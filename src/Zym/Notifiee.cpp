/*
 * Attaches notifiees to entities and keeps two lists for each entity: attached_ has those bound to
 * it, notifiees_ just those that are registered as well. A notifiee that is not weak also holds a
 * reference. Since link() and unlink() go by the current notifier and registration, each change of
 * these is made between an unlink() and a link().
 */
#include <Zym/Entity.h>

namespace Zym {

void PtrInterface::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
    // A notifier that is no Entity casts to null, which detaches the notifiee.
    if (notifier.get() != notifier_)
        bind(const_cast<Entity*>(dynamic_cast<Entity const*>(notifier.get())));
}

void PtrInterface::NotifieeConst::bind(Entity* notifier) noexcept {
    Entity* const old = notifier_;
    // The list must be left while the old entity surely exists, as giving up the reference below
    // may end it.
    if (old)
        leaveAttachedList();
    notifier_ = notifier;
    if (notifier) {
        // Points at whichever pointer leads here, the list's head or the predecessor's link, so
        // leaving needs no walk through the list.
        attachedAt_ = &notifier->attached_;
        nextAttached_ = std::exchange(notifier->attached_, this);
        if (nextAttached_)
            nextAttached_->attachedAt_ = &nextAttached_;
    }
    if (weak_)
        return;
    // The new entity is counted before the old one is let go, in case the old one held its last
    // reference.
    if (notifier)
        notifier->referencesInc();
    if (old)
        old->referencesDec();
}

void PtrInterface::NotifieeConst::leaveAttachedList() noexcept {
    *attachedAt_ = nextAttached_;
    if (nextAttached_)
        nextAttached_->attachedAt_ = attachedAt_;
}

Name PtrInterface::NotifieeConst::name() const { return notifier_ ? notifier_->name() : Name(); }

void PtrInterface::NotifieeConst::isWeakReferenceIs(bool weak) noexcept {
    // The count changes only if the setting does and an entity is attached.
    if (std::exchange(weak_, weak) == weak || !notifier_)
        return;
    if (weak)
        notifier_->referencesDec();
    else
        notifier_->referencesInc();
}

void PtrInterface::NotifieeConst::hasNotificationActiveIs(bool active) {
    if (active == hasNotificationActive())
        return;
    PtrInterface::hasNotificationActiveIs(active);
    if (!active) {
        // Remembered before the next call clears it, so that reactivation registers only those
        // that were registered before.
        flags_.flagIs(Flag::wasRegistered, registered_);
        isRegisteredNotifieeIs(false);
    } else if (flags_.hasAny(Flag::wasRegistered)) {
        isRegisteredNotifieeIs(true);
    }
}

Entity::NotifieeConst::~NotifieeConst() { unlink(); }

void Entity::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
    if (notifier.get() != rawNotifier())
        attachTo(const_cast<Entity*>(asNotifier(notifier.get())));
}

void Entity::NotifieeConst::attachTo(Entity* entity) {
    if (entity == rawNotifier())
        return;
    Ptr<Entity> const old = isWeakReference() ? nullptr : rawNotifier(); // Dies last, if it must.
    unlink();
    bind(entity);
    link();
}

void Entity::NotifieeConst::isRegisteredNotifieeIs(bool registered) const {
    if (registered == isRegisteredNotifiee())
        return;
    // Must see the old flag, or a registered notifiee would stay in the list.
    unlink();
    PtrInterface::NotifieeConst::isRegisteredNotifieeIs(registered);
    link();
}

bool Entity::NotifieeConst::servesStreamAdapter() const {
    // Notifiees commonly register in their constructor, or in that of their owner.
    auto const* const owner = zymRawReactor();
    ConstructionHold const holdThis(*this);
    // Without an owner this holds the object itself once more.
    ConstructionHold const holdOwner(owner ? *owner : *this);
    auto const reactor = zymReactor();
    return reactor && reactor->asStreamAdapter();
}

void Entity::NotifieeConst::link() const {
    if (!rawNotifier() || !isRegisteredNotifiee())
        return;
    auto& list = rawNotifier()->notifiees_;
    auto& self = const_cast<NotifieeConst&>(*this);
    // Notifiees that serve a stream adapter stand ahead of the rest, the newest first; the others
    // keep the order in which they were linked.
    if (servesStreamAdapter())
        list.pushFront(self);
    else
        list.pushBack(self);
}

void Entity::NotifieeConst::unlink() const noexcept {
    if (rawNotifier() && isRegisteredNotifiee())
        rawNotifier()->notifiees_.remove(*this);
}

} // namespace Zym
