/*
 * Ties a generic interface to an entity, serves a few attributes common to entities, and decides
 * when the listener hears of a change. `onAttribute` tells it at once, while `zymOnAttribute` may
 * note the change and put the interface into one shared queue. `runDeferred` takes interfaces from
 * the front of that queue and lets `handleNotification` replay them. An interface's list node
 * moves between `ticket_` and the queue, and `queuedAt_` is set only while it is in the queue.
 */
#include <Zym/GenericIfEntity.h>
#include <Zym/ScopedValue.h>
#include <Zym/Text.h>

#include <limits>

namespace Zym {

void* GenericIfPtrInterface::voidPtrIs(Ptr<ZymType const> const& type) const {
    for (ZymType const* own = this->type(); own; own = own->baseType())
        if (type == own)
            return obj();
    throwTypeException(this->type()->name());
}

void GenericIfPtrInterface::notifierIs(Ptr<PtrInterface const> const& notifier) {
    // The cached base interface is over the old entity; `baseGenericIf` makes another when next
    // asked.
    base_ = nullptr;
    GenericIf::notifierIs(notifier);
}

Ptr<GenericIf> GenericIfPtrInterface::baseGenericIf() const {
    if (!base_) {
        base_ = std::as_const(*type()).baseType()->genericIf_(obj(), isConst());
        base_->hasNotificationActiveIs(false);
        base_->isWeakReferenceIs(true); // Holding the entity is up to this interface.
    }
    return base_;
}

GenericIfEntity::~GenericIfEntity() {
    // The queue holds plain pointers, so a node left behind would make `runDeferred` call a
    // destroyed interface.
    if (queuedAt_)
        pendingInterfaces().erase(*queuedAt_);
}

void GenericIfEntity::throwNoEntity() const {
    throwInternalException("the generic interface of type " + String8(type()->name()) +
                           " has no entity");
}

String8 GenericIfEntity::strRep() const { return valueToStrepOfRawPtr(obj(), typeid(Entity)); }

Ptr<GenericIf> GenericIfEntity::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                                            Ptr<GenericIf> const& value) {
    refuseWriteIfConst(op);
    auto const id = op.attributeId;
    bool const isOwn =
        id == AttrId::name || id == AttrId::fwkKey || id == AttrId::hasAttrLogInterface;
    if (isOwn && key)
        throwBadIndexAttrException(id == AttrId::fwkKey ? "fwkKey" : attributeString(id));
    if (!isOwn || op.opId != AttributeOp::read)
        return GenericIf::attributeOp(op, key, value);

    if (id == AttrId::name) {
        Name const name = entity().name();
        return Name::_fwkType()->genericIf(&name, isConst());
    }
    if (id == AttrId::hasAttrLogInterface) {
        bool const has = entity().zymHasAttrLogInterface();
        return Builtin<bool>::_fwkType()->genericIf(&has, isConst());
    }
    auto result = entity().fwkType()->keyOf(entity(), isConst());
    // Where `keyOf` answers null, the read is refused by the base instead of returning null.
    return result ? result : GenericIf::attributeOp(op, key, value);
}

void GenericIfEntity::listenerIs(Listener listener, Delivery delivery) {
    // Allocates the node before the listener changes, so a failure here leaves the old one in
    // force.
    if (delivery == Delivery::deferred && !queuedAt_ && ticket_.empty())
        ticket_.push_back(this);
    // The old listener goes last: it may be all that holds this interface.
    auto const old = std::exchange(
        listener_, listener ? std::make_shared<Listener>(std::move(listener)) : nullptr);
    delivery_ = delivery;
}

void GenericIfEntity::onAttribute(AttributeId id, Ptr<GenericIf> const& key) {
    // The listener may replace itself, or drop the interface.
    auto const listener = listener_;
    if (!listener)
        return;
    // Declared before the scoped value, so that the interface still exists when `replaying_` is
    // restored, even if the listener dropped the last other reference.
    Ptr<GenericIf> const self = this;
    ScopedValue const deferWhatItChanges(replaying_, false);
    (*listener)(id, key);
}

bool GenericIfEntity::zymOnAttribute(AttributeId id, std::uint8_t* changes) {
    if (!listener_ || delivery_ == Delivery::atOnce || replaying_) {
        if (changes && *changes == 1)
            *changes = 2; // The key of the change that is still pending has just been overwritten.
        return false;
    }
    if (!queuedAt_) {
        // Taken before the splice empties `ticket_`; a list iterator stays valid when its node
        // moves to another list.
        queuedAt_ = ticket_.begin();
        pendingInterfaces().splice(pendingInterfaces().end(), ticket_);
    }
    // Changes of attribute A, then A again, then B leave A, A and finally `AttrId::all` pending.
    if (pending_ == AttrId::none)
        pending_ = id;
    else if (pending_ != id && pending_ != AttrId::allAsWhole)
        pending_ = AttrId::all;
    // Stops at 255, since wrapping round to 0 would look like no change.
    if (changes && *changes < std::numeric_limits<std::uint8_t>::max())
        ++*changes;
    return true;
}

void GenericIfEntity::handleNotification(ActivityConfig*) { pending_ = AttrId::none; }

GenericIfEntity::Queue& GenericIfEntity::pendingInterfaces() {
    static auto* const queue = new Queue; // Outlives interfaces with static storage.
    return *queue;
}

void GenericIfEntity::replay() {
    Ptr<GenericIf> const self = this;
    // Leaves the queue before replaying, so that a change made by the listener can queue the
    // interface again.
    ticket_.splice(ticket_.end(), pendingInterfaces(), *std::exchange(queuedAt_, std::nullopt));
    ScopedValue const deliverNow(replaying_, true);
    handleNotification(nullptr);
}

std::size_t GenericIf::runDeferred() {
    // Bounded, so that a listener that keeps changing its entity cannot hold the call.
    auto& queue = GenericIfEntity::pendingInterfaces();
    // With three interfaces queued, at most three are replayed, even if each queues itself again;
    // a listener that destroys a queued one shortens the queue.
    std::size_t replayed = 0;
    for (auto const due = queue.size(); replayed < due && !queue.empty(); ++replayed)
        queue.front()->replay();
    return replayed;
}

} // namespace Zym
