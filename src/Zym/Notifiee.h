#pragma once

#include <Zym/AttributeId.h>
#include <Zym/Ptr.h>

#include <cstdint>

namespace Zym {

class ActivityConfig;
class Entity;
class EntityStreamAdapter;

/// The bits of a notifiee's flag word. All but `wasRegistered` concern stream adapters.
///
/// Four of them say what an adapter is in the middle of, and these are their rules, which hold
/// wherever the bits are used:
/// - `entityReactorActive`: what the peer sent is being applied to the entity: a record, a
///   mirror's taking of the peer's settings, or the deletions at an end marker. The first reactor
///   that hears the change clears the bit and writes nothing, so that the change does not go back;
///   what other notifiees change in answer is sent. A record that arrives while it is set is
///   refused, and the failure handler runs without it.
/// - `resyncMarked`: the begin marker of a collection sets it on each member's adapter, and its end
///   deletes the members that still have it. The peer's announcement of the member clears it, and
///   so does the member's leaving its parent or its tree's becoming protected from the peer, since
///   nothing will come to confirm it then. While it is set, the reactors write nothing.
/// - `syncModeChanging`: the peer is changing the sync mode. The reactors do nothing at all, what
///   is owed stays owed, and no transaction begins.
/// - `inFlush`: an adapter that has a flow is sending what it owes. What the flush writes is not
///   put off again, a change does not requeue the flow, and a read-only adapter may send.
/// No adapter takes the first three over from another, as `passingStates` says.
namespace Flag {
/// This end's changes are refused instead of sent.
inline constexpr std::uint32_t readOnly = 0x4;
/// The peer's changes are refused instead of applied.
inline constexpr std::uint32_t readOnlyProxy = 0x8;
/// The two bits above.
inline constexpr std::uint32_t access = readOnly | readOnlyProxy;
/// Input is being applied.
inline constexpr std::uint32_t entityReactorActive = 0x10;
/// A child that the resynchronisation of its collection has not confirmed yet.
inline constexpr std::uint32_t resyncMarked = 0x20;
/// The adapter starts out holding its entity weakly.
inline constexpr std::uint32_t weakReference = 0x40;
/// The reactors write nothing.
inline constexpr std::uint32_t muted = 0x100;
/// Free for the program; no child adapter inherits it.
inline constexpr std::uint32_t notInherited = 0x400;
/// Free for the program; a child adapter inherits them only through `childAttrLogIs`.
inline constexpr std::uint32_t notInheritedByMembers = 0x800 | 0x1000;
/// The sync mode is being changed.
inline constexpr std::uint32_t syncModeChanging = 0x2000;
/// The states of one adapter, which a child's adapter starts without.
inline constexpr std::uint32_t passingStates =
    entityReactorActive | resyncMarked | syncModeChanging;
/// The notifiee was registered when its notification was switched off.
inline constexpr std::uint32_t wasRegistered = 0x80000;
/// The adapter has no flow, and opens one when it must put a change off.
inline constexpr std::uint32_t flowControlled = 0x100000;
/// The adapter is inside its own flush.
inline constexpr std::uint32_t inFlush = 0x400000;
/// An existing child adapter is not announced again.
inline constexpr std::uint32_t noAnnouncement = 0x2000000;
/// The peer knows the entity, so the reactors may write.
inline constexpr std::uint32_t outputEnabled = 0x4000000;
/// A change is put off even when the stream has room.
inline constexpr std::uint32_t forceDeferral = 0x8000000;
} // namespace Flag

/// An observer of one entity, its notifier. This base holds the notifier and the switches; it is
/// `Entity::NotifieeConst` that enters an entity's list and hears its changes.
class ZYM_API PtrInterface::NotifieeConst : public PtrInterface {
public:
    /// A word of `Flag` bits.
    class Zym_BitSet {
    public:
        constexpr Zym_BitSet(std::uint32_t bits = 0) noexcept : bits_(bits) {}

        /// The bits that whoever attaches an adapter chooses. The others are the runtime's.
        static constexpr Zym_BitSet notificationBitMask() noexcept { return 0xfa8fffff; }

        constexpr std::uint32_t value() const noexcept { return bits_; }
        constexpr bool hasAny(std::uint32_t flags) const noexcept { return (bits_ & flags) != 0; }
        constexpr void flagIs(std::uint32_t flags, bool set) noexcept {
            bits_ = set ? bits_ | flags : bits_ & ~flags;
        }
        constexpr Zym_BitSet without(std::uint32_t flags) const noexcept { return bits_ & ~flags; }
        constexpr std::uint32_t access() const noexcept { return bits_ & Flag::access; }
        constexpr Zym_BitSet withAccess(std::uint32_t flags) const noexcept {
            return without(Flag::access).bits_ | flags;
        }
        constexpr Zym_BitSet notificationFlags() const noexcept {
            return bits_ & notificationBitMask().bits_;
        }
        constexpr void notificationFlagsIs(Zym_BitSet flags) noexcept {
            bits_ = (bits_ & ~notificationBitMask().bits_) | flags.notificationFlags().bits_;
        }
        friend constexpr bool operator==(Zym_BitSet, Zym_BitSet) noexcept = default;

    private:
        std::uint32_t bits_;
    };

    Zym_BitSet& zym_bitSet() noexcept { return flags_; }
    Zym_BitSet zym_bitSet() const noexcept { return flags_; }
    void zym_bitSetIs(Zym_BitSet flags) noexcept { flags_ = flags; }

    /// Null while detached, which a weak notifiee also is once its entity has died.
    Entity* rawNotifier() const noexcept { return notifier_; }
    /// Attaches to an entity. Null, and any object that this notifiee cannot observe, detaches.
    virtual void notifierIs(Ptr<PtrInterface const> const& notifier);
    /// The notifier's name; empty while detached.
    virtual Name name() const;

    /// A weak notifiee holds no count on its notifier.
    bool isWeakReference() const noexcept { return weak_; }
    void isWeakReferenceIs(bool weak) noexcept;

    bool isRegisteredNotifiee() const noexcept { return registered_; }
    virtual void isRegisteredNotifieeIs(bool registered) const { registered_ = registered; }

    /// Switching off unregisters; switching on registers again what was registered.
    void hasNotificationActiveIs(bool active) override;
    /// Marks the notifiee for deletion, or revives it.
    virtual void zymDoZombieReactors(bool zombie) { zymMarkedForDeletionIs(zombie); }

    /// The object on whose behalf this one listens: itself, unless it relays for an owner.
    virtual Ptr<NotifieeConst> zymReactor() const { return zymRawReactor(); }
    virtual NotifieeConst* zymRawReactor() const { return const_cast<NotifieeConst*>(this); }
    virtual bool isStreamAdapter() const { return false; }
    /// This object, if it is the stream adapter of an entity; otherwise null.
    virtual EntityStreamAdapter* asStreamAdapter() noexcept { return nullptr; }

    /// The callback for attribute `id` threw. This is called inside the handler, so `throw;` gets
    /// at the exception; what it throws itself leaves the mutator.
    virtual void onNotificationException(AttributeId /*id*/) {}
    /// The notifier is about to be destroyed.
    virtual void onZeroReferences() {}

protected:
    NotifieeConst() noexcept { word_ = activeBit; }
    ~NotifieeConst() override {
        if (notifier_)
            bind(nullptr);
    }

    /// Stores the notifier, with a count unless the reference is weak.
    void bind(Entity* notifier) noexcept;

private:
    friend class Zym::Entity;

    void leaveAttachedList() noexcept;

    Zym_BitSet flags_;
    Entity* notifier_ = nullptr;
    // Registered or not, a notifiee is chained to its notifier, which detaches it when it dies.
    NotifieeConst* nextAttached_ = nullptr;
    NotifieeConst** attachedAt_ = nullptr;
    bool weak_ = false;
    mutable bool registered_ = false;
};

class ZYM_API PtrInterface::Notifiee : public NotifieeConst {};

using Zym_BitSet = PtrInterface::NotifieeConst::Zym_BitSet;

/// Sets or clears flags for a scope, and puts them back as they were on every exit.
class FlagScope {
public:
    FlagScope(PtrInterface::NotifieeConst& notifiee, std::uint32_t flag, bool set = true) noexcept
        : flags_(notifiee.zym_bitSet()), flag_(flag), wasSet_(flags_.hasAny(flag)) {
        flags_.flagIs(flag_, set);
    }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;
    ~FlagScope() { flags_.flagIs(flag_, wasSet_); }

private:
    Zym_BitSet& flags_;
    std::uint32_t flag_;
    bool wasSet_;
};

} // namespace Zym
