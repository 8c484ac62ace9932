#pragma once

#include <Zym/GenericIf.h>

#include <cstdint>
#include <list>
#include <optional>

namespace Zym {

/// The generic interface of a counted object, which it holds as its notifier.
class ZYM_API GenericIfPtrInterface : public GenericIf {
public:
    Entity* obj() const override { return rawNotifier(); }
    /// Accepts `type()` and its bases.
    void* voidPtrIs(Ptr<ZymType const> const& type) const override;
    /// Rebinds the interface. The type libraries refuse an object of another type.
    void notifierIs(Ptr<PtrInterface const> const& notifier) override;

protected:
    using GenericIf::GenericIf;

    /// The interface of the base type over the same entity. It hears nothing.
    Ptr<GenericIf> baseGenericIf() const;

private:
    mutable Ptr<GenericIf> base_;
};

/// What the interfaces of all entities share: the attributes `name`, `fwkKey` and
/// `zymHasAttrLogInterface`, the listener, and the deferral of its notifications.
class ZYM_API GenericIfEntity : public GenericIfPtrInterface {
public:
    explicit GenericIfEntity(bool isConst) noexcept : GenericIfPtrInterface(isConst) {}

    using GenericIf::clone;
    ZymType* type() const override { return Entity::_fwkType(); }
    String8 strRep() const override;
    Ptr<GenericIf> clone() override { return type()->genericIf_(obj(), isConst()); }
    Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                               Ptr<GenericIf> const& value) override;
    void listenerIs(Listener listener, Delivery delivery = Delivery::atOnce) override;

    /// What a replay is to report: one attribute, `AttrId::all`, `AttrId::allAsWhole` or nothing.
    AttributeId pendingAttributeId() const noexcept { return pending_; }
    void pendingAttributeIdIs(AttributeId id) noexcept { pending_ = id; }
    /// Replays what is pending. This base has no attribute that changes, and just clears it.
    virtual void handleNotification(ActivityConfig* config);

    /// Answers whether the notification of `id` is deferred. If so it is now pending, and counted
    /// in `changes`, where given, up to 255.
    bool zymOnAttribute(AttributeId id, std::uint8_t* changes);
    /// Tells the listener.
    void onAttribute(AttributeId id, Ptr<GenericIf> const& key = nullptr);
    bool hasListener() const noexcept { return listener_ != nullptr; }

    /// The entity; raises `InternalException` if the interface is over none.
    Entity& entity() const {
        if (!rawNotifier())
            throwNoEntity();
        return *rawNotifier();
    }

protected:
    ~GenericIfEntity() override;

    /// The notifiee that hears the entity for the most derived interface, and keeps the deferred
    /// keys.
    Entity::NotifieeConst* hearingRelay = nullptr;

private:
    friend class GenericIf;
    using Queue = std::list<GenericIfEntity*>;

    static Queue& pendingInterfaces();
    void replay();
    [[noreturn]] void throwNoEntity() const;

    std::shared_ptr<Listener const> listener_;
    std::optional<Queue::iterator> queuedAt_;
    Queue ticket_; ///< Its node for the queue while not in it, so that deferring allocates nothing.
    AttributeId pending_ = AttrId::none;
    Delivery delivery_ = Delivery::atOnce;
    bool replaying_ = false; ///< Inside a replay, but not inside the listener that it calls.
};

} // namespace Zym
