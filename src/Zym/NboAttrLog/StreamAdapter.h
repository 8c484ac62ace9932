#pragma once

#include <Zym/HashMapGeneric.h>
#include <Zym/MsgChannel.h>
#include <Zym/NboAttrLog/FlowOut.h>

#include <limits>
#include <optional>
#include <span>

namespace Zym {

namespace NboAttrLog {
class FlowQueue;
class Releases;
class Roots;
} // namespace NboAttrLog

/// Ties an object to one out stream: its id there, its flags and the flow of what it owes.
class ZYM_API StreamAdapter : public PtrInterface::NotifieeConst {
public:
    enum SyncMode : std::uint32_t { unsynchronised = 0, synchronised = 1, synchronising = 2 };
    enum AttrTransactionType : std::uint32_t {
        transactionBegin = 0,
        transactionAbort = 1,
        transactionEnd = 2,
    };
    struct DeserializationOptions {};

    /// Raises `RangeException` for a number that is no mode.
    static SyncMode SyncModeInstance(unsigned number);

    /// Each of these four may be null.
    Ptr<NboAttrLog::Out> const& nboAttrLogOut() const noexcept { return out_; }
    NboAttrLog::Demuxer* streamDemuxer() const noexcept { return out_ ? out_->demuxer() : nullptr; }
    Ptr<NboAttrLog::FlowOut> const& flowOut() const noexcept { return flow_; }
    Ptr<MsgChannel::Constrainer::ZymEntry> const& msgChannel() const noexcept { return channel_; }
    Entity* zymNotifierEntity() const noexcept { return rawNotifier(); }

    bool isStreamAdapter() const override { return true; }
    void hasNotificationActiveIs(bool active) override;
    bool hasFlag(std::uint32_t flags) const noexcept { return zym_bitSet().hasAny(flags); }

    EntityId entityId() const noexcept { return entityId_; }
    /// Whether the id names the entity on every stream. The ids that a link draws never do.
    virtual bool hasUnifiedEntityId() const { return false; }
    /// Whether the peer has been told of the entity, or has told this end.
    bool isKnownToPeer() const noexcept { return hasFlag(Flag::outputEnabled); }

    /// `child` has just been announced: it may write, and has none of `Flag::passingStates`.
    void doFixChildFlags(Ptr<StreamAdapter> const& child);
    /// Either end has announced the entity as a member of `parent`'s; call it before that makes the
    /// entity known.
    void announcedUnder(StreamAdapter const& parent);
    /// Whether the entity was on the link before `parent`'s had it as a member there. Its
    /// announcement then says only where it belongs: its state and access bits are settled.
    bool isAdoptedBy(StreamAdapter const& parent) const noexcept {
        return isKnownToPeer() && firstParentId_ != parent.entityId();
    }
    /// Whether the program has published the entity, or named it as a mirror.
    bool isRoot() const noexcept { return isRoot_; }
    /// Whether the peer has yet to answer the release of the id. Until then nothing may name it.
    bool awaitsRelease() const noexcept { return release_ != Release::none; }

    SyncMode syncMode() const noexcept { return syncMode_; }
    virtual void syncModeIs(SyncMode mode) { syncMode_ = mode; }

    /// Whether a record may be written now.
    bool continueFlowOut() const noexcept {
        return out_ && out_->hasSufficientBuffer() && !awaitsRelease();
    }
    /// The entity has changed. If its flow is waiting, that may be just what it waits for.
    void wakeFlow() {
        if (isWaiting() && !hasFlag(Flag::inFlush)) [[unlikely]]
            requeue();
    }
    /// Owes the entity's whole state from now on.
    void doThis();
    /// Owes the whole state again, if the peer knows the entity. The adapter stays on its stream.
    virtual void doRemountSelf(Ptr<NboAttrLog::Out> const& out);

    /// Makes a flow that owes the attributes from `start` on.
    virtual Ptr<NboAttrLog::FlowOut> flowOutIs(Ptr<NboAttrLog::Out> const& out,
                                               ConnectDesc const& desc, bool flag,
                                               AttributeId start);
    /// Sends what the flow owes from attribute `start` on, until the stream is full or an id is
    /// missing. Answers the attribute to go on with, or 0 at the end.
    virtual AttributeId handleAttrFlowOut(AttributeId /*start*/) { return AttrId::none; }
    /// Drops the bookmark or position that `flow` holds for its current attribute.
    virtual void freeResyncState(Ptr<NboAttrLog::FlowOut> const& flow);
    /// Sends the members of the instantiating collections.
    virtual void zymInstantiateSerialize() {}
    /// Runs the reactor of attribute `id`. For a collection, `key` points at the member's key.
    virtual void doNotification(AttributeId /*id*/, void* /*key*/) {}

    EntityId fwkKey() const noexcept { return entityId_; }
    BucketLink zymBucketLink;

protected:
    StreamAdapter(Zym_BitSet bits, Ptr<NboAttrLog::Out> out, PtrInterface* entry);

private:
    // Some of the fields below are kept by one of these friends, which the field's comment names.
    friend class NboAttrLog::Demuxer;
    friend class NboAttrLog::FlowQueue;
    friend class NboAttrLog::Releases;
    friend class NboAttrLog::Roots;

    enum class Release : std::uint8_t { none, due, written };
    /// The places in the flow queue that are no index among those that wait.
    static constexpr std::uint32_t unqueued = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t ready = unqueued - 1;

    bool isWaiting() const noexcept { return queuePlace_ < ready; }
    void requeue();

    Ptr<NboAttrLog::Out> out_;
    /// Kept by the `Demuxer`, which counts the flows.
    Ptr<NboAttrLog::FlowOut> flow_;
    Ptr<MsgChannel::Constrainer::ZymEntry> channel_;
    EntityId entityId_;
    EntityId firstParentId_;
    /// The number of the last record of ours with this id in it. Kept by `Releases`, which takes
    /// back the mentions of an abandoned record; an announcement of the entity sets it too.
    std::uint64_t lastMentionedIn_ = 0;
    SyncMode syncMode_ = unsynchronised;
    /// Kept by the `FlowQueue`: the adapter's index among those that wait, or `ready` or
    /// `unqueued`.
    std::uint32_t queuePlace_ = unqueued;
    /// Kept by `Releases`.
    Release release_ = Release::none;
    /// Kept by `Roots`, which list the adapters that have it.
    bool isRoot_ = false;
};

/// The stream adapter of an entity, known as `Entity::ZymNboAttrLogSa`. Each entity type derives
/// its own, with a reactor for each attribute; a link makes and drives them.
class ZYM_API EntityStreamAdapter : public StreamAdapter {
public:
    class IsActiveAnchor;
    class HandlingScheduledFlowOutAnchor;

    EntityStreamAdapter* asStreamAdapter() noexcept final { return this; }

    /// Draws an id, if there is none yet, and has the demultiplexer hold the adapter.
    virtual void zymOnInit();
    /// Binds the adapter to the id that the peer gave its entity.
    void doEntityIdIs(EntityId const& id, NboAttrLog::Demuxer* demuxer, bool);

    /// Writes the entity's creation record, then owes its state.
    virtual void doSerializeOrphan() = 0;
    /// For a root that stands in for `twin`, which the peer's creation record has made: takes its
    /// settings. Raises `NameInUseException` afterwards if a parameter differs, as that cannot
    /// change.
    virtual void takeArgumentsOf(Entity const& twin) = 0;
    /// Applies a record from the link's input. Given `in`, it only reads the record from there, and
    /// sends this end's state of the attribute.
    virtual void handleAttrDeserialization(AttributeId id, DeserializationOptions options,
                                           unsigned size, Ptr<NboAttrLog::In> const& in) = 0;
    /// Acts on a transaction marker. This base closes the flow-in at an end or an abort.
    virtual void handleAttrTransaction(AttributeId id, AttrTransactionType type, unsigned argument);
    /// Refuses, with `RangeException`, a record of an attribute that the type does not log.
    virtual void doBaseZymNboAttrLogSaMsg(AttributeId id, DeserializationOptions options,
                                          unsigned size, Ptr<NboAttrLog::In> const& in);

    /// Whether the change of `id` comes from an announcement that is being applied.
    bool handlingFlowInFor(AttributeId id) const noexcept {
        return anchoredAttributes_ && isAnchored(id);
    }
    /// For an adapter that has a flow: whether the change of `id` is to be written now.
    bool prepareImmediateTransmission(AttributeId id, bool mustDefer);
    void sendTransactionMarker(AttributeId id, AttrTransactionType type, unsigned argument);

    /// A read-only adapter may still send what its flow owes: the state at publication.
    virtual bool convertedToWritable(bool) { return hasFlag(Flag::inFlush); }
    /// Whether a read-only peer may write attribute `id` all the same.
    virtual bool readOnlyRemoteOk(AttributeId /*id*/) const { return false; }
    /// Raises `ReadOnlyException`. `attr` may be null.
    virtual void doThrowReadOnly(Ptr<ZymAttr const> const& attr);
    /// Raises `InternalException` if the peer may not write attribute `id`.
    void checkPeerMayWrite(AttributeId id) {
        if (hasFlag(Flag::readOnlyProxy) && !readOnlyRemoteOk(id) && !convertedToWritable(false))
            refusePeer();
    }

    /// Reports the exception that is being handled to the program, through the link.
    void onNotificationException(AttributeId id) override;
    /// Leaves the link.
    void onZeroReferences() override;

protected:
    /// `value` is not used; `entry` may be the entry of a message channel.
    EntityStreamAdapter(Zym_BitSet bits, unsigned /*value*/, Ptr<NboAttrLog::Out> const& out,
                        PtrInterface* entry)
        : StreamAdapter(bits, out, entry) {}

private:
    friend class Entity;
    friend class MsgChannel::DeserializingEidAnchor;

    void onLastReference();
    bool isAnchored(AttributeId id) const noexcept;
    [[noreturn]] void refusePeer() const;

    /// Set while an anchor is open on this adapter; empty stands for every attribute.
    std::optional<std::span<AttributeId const>> anchoredAttributes_;
};

/// Holds `Flag::entityReactorActive` while input is applied.
class EntityStreamAdapter::IsActiveAnchor : FlagScope {
public:
    explicit IsActiveAnchor(EntityStreamAdapter& adapter) noexcept
        : FlagScope(adapter, Flag::entityReactorActive) {}
};

/// Holds `Flag::inFlush` during the flush of an adapter that has a flow.
class EntityStreamAdapter::HandlingScheduledFlowOutAnchor : FlagScope {
public:
    explicit HandlingScheduledFlowOutAnchor(EntityStreamAdapter& adapter) noexcept
        : FlagScope(adapter, Flag::inFlush, adapter.flowOut() != nullptr) {}
};

template <class Visit>
void Entity::forEachStreamAdapter(Visit visit) const {
    for (auto* notifiee = attached_; notifiee; notifiee = notifiee->nextAttached_)
        if (auto* const adapter = notifiee->asStreamAdapter())
            visit(*adapter);
}

} // namespace Zym
