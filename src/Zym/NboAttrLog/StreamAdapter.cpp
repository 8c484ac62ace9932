/*
 * Ties an entity to the stream that carries its changes. An announcement from either end sets
 * Flag::outputEnabled, which marks the entity as known to the peer, and doThis() then has the
 * demultiplexer restart the flow of its state. Methods look the demultiplexer up on each call and
 * skip that part of their work without one. While an announcement is applied,
 * DeserializingEidAnchor marks the attributes whose changes come from it.
 */
#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymAttr.h>

#include <algorithm>

namespace Zym {

using namespace NboAttrLog;
using Adapter = Entity::ZymNboAttrLogSa;

StreamAdapter::StreamAdapter(Zym_BitSet bits, Ptr<Out> out, PtrInterface* entry)
    : out_(std::move(out)), channel_(dynamic_cast<MsgChannel::Constrainer::ZymEntry*>(entry)) {
    // Each adapter is flow controlled, whatever bits the caller passes.
    zym_bitSetIs(bits.value() | Flag::flowControlled);
}

StreamAdapter::SyncMode StreamAdapter::SyncModeInstance(unsigned number) {
    // The highest mode is synchronising, 2, so 3 is the first number refused.
    if (number > synchronising)
        throwRangeException("StreamAdapter::SyncMode");
    return static_cast<SyncMode>(number);
}

void StreamAdapter::hasNotificationActiveIs(bool active) {
    PtrInterface::NotifieeConst::hasNotificationActiveIs(active);
    if (active) // The entity may have changed meanwhile.
        wakeFlow();
}

void StreamAdapter::doFixChildFlags(Ptr<StreamAdapter> const& child) {
    // Must run before outputEnabled is set below. It takes that flag as a sign that the entity was
    // known earlier, and would otherwise not record the first parent.
    child->announcedUnder(*this);
    child->zym_bitSetIs(child->zym_bitSet().without(Flag::passingStates).value() |
                        Flag::outputEnabled);
    if (auto* const demuxer = streamDemuxer()) {
        // A demultiplexer is found only through out_, so out_ is not null here.
        child->lastMentionedIn_ = out_->recordsWritten();
        // A waiting flow may have stopped because this child's id was missing.
        demuxer->queue_.wakeAll();
    }
}

void StreamAdapter::announcedUnder(StreamAdapter const& parent) {
    // The first parent is recorded only while the entity is unknown, and isAdoptedBy() compares
    // with it later. If it was announced under parent 5 first, a later announcement under 9 counts
    // as an adoption, and another under 5 does not.
    if (!isKnownToPeer())
        firstParentId_ = parent.entityId();
    else if (auto* const demuxer = streamDemuxer(); demuxer && isAdoptedBy(parent))
        demuxer->protectIfInProtectedTree(*this);
}

void StreamAdapter::requeue() {
    if (auto* const demuxer = streamDemuxer())
        demuxer->queue_.push(*this);
}

void StreamAdapter::doThis() {
    zym_bitSet().flagIs(Flag::outputEnabled, true);
    if (auto* const demuxer = streamDemuxer())
        demuxer->restartFlow(*this);
}

void StreamAdapter::doRemountSelf(Ptr<Out> const& /*out*/) {
    if (isKnownToPeer())
        doThis();
}

Ptr<FlowOut> StreamAdapter::flowOutIs(Ptr<Out> const& out, ConnectDesc const& desc, bool flag,
                                      AttributeId start) {
    return make<FlowOut>(out, this, desc, flag, start);
}

void StreamAdapter::freeResyncState(Ptr<FlowOut> const& flow) {
    // A resume point that belongs to another attribute than the current one stays.
    if (flow && flow->interruptedAttrId() == flow->attrId())
        flow->dropResumePoint();
}

void Adapter::zymOnInit() {
    // An adapter that is already held keeps its id, so a repeated call changes nothing.
    if (auto* const demuxer = streamDemuxer(); demuxer && !demuxer->holds(*this))
        demuxer->assignOwnId(*this);
}

void Adapter::doEntityIdIs(EntityId const& id, Demuxer* demuxer, bool) {
    if (!demuxer)
        return;
    // Comes first, so that an exception from the check leaves the adapter unbound and its flag
    // unset.
    demuxer->checkAnnouncedId(zymNotifierEntity(), id);
    demuxer->bind(*this, id);
    zym_bitSet().flagIs(Flag::outputEnabled, true);
    demuxer->queue_.wakeAll();
}

bool Adapter::prepareImmediateTransmission(AttributeId id, bool mustDefer) {
    // During a flush the write comes from the flow itself, so its transfer must not be aborted.
    if (hasFlag(Flag::inFlush))
        return true;
    // The value has changed while it was being sent in part, so the rest of the old one must not
    // follow.
    if (auto const& flow = flowOut(); flow && flow->hasValueIter(id))
        flow->abortTransfer();
    // With mustDefer the outdated transfer above is still aborted, but the new value is left to
    // the flow.
    return !mustDefer && continueFlowOut();
}

void Adapter::sendTransactionMarker(AttributeId id, AttrTransactionType type, unsigned argument) {
    auto const& out = nboAttrLogOut();
    if (!out)
        return;
    out->nextHeaderIs(
        {.entityId = entityId(), .attributeId = id, .code = RecordCode::transactionMarker});
    out << Out::beginPayload << static_cast<std::uint32_t>(type) << argument << Out::endRecord;
}

void Adapter::handleAttrTransaction(AttributeId id, AttrTransactionType type, unsigned) {
    auto* const demuxer = streamDemuxer();
    auto* const flowIn = demuxer ? demuxer->flowIn(entityId()) : nullptr;
    if (!flowIn || type == transactionBegin)
        return;
    // The abort of a string leaves the transaction of a collection open.
    if (!flowIn->iter(id) || flowIn->aid() == id) {
        flowIn->aidIs(AttrId::none);
        flowIn->handlingTransactionIs(false);
    }
    // Comes after the test above, which still has to see whether `id` has an iterator.
    flowIn->iterDel(id);
    if (flowIn->isIdle())
        demuxer->flowInDel(entityId());
}

void Adapter::doBaseZymNboAttrLogSaMsg(AttributeId id, DeserializationOptions, unsigned,
                                       Ptr<In> const&) {
    throwRangeException(format("the entity has no logged attribute %d", id));
}

void Adapter::doThrowReadOnly(Ptr<ZymAttr const> const& attr) {
    auto const* const entity = zymNotifierEntity();
    // Attribute and entity may both be null; the message then says "an attribute" or leaves the
    // name empty.
    throw ReadOnlyException("read-only stream adapter: the change of " +
                            (attr ? String8(attr->name()) : String8("an attribute")) + " of " +
                            (entity ? entity->fullName() : String8()) + " is not sent");
}

void Adapter::refusePeer() const {
    auto const* const entity = zymNotifierEntity();
    throwInternalException(
        "write-update from readonly proxy: " + (entity ? entity->fullName() : String8()) +
        " peerName: " + (nboAttrLogOut() ? nboAttrLogOut()->peerName() : String8()));
}

void Adapter::onNotificationException(AttributeId id) {
    if (auto* const demuxer = streamDemuxer())
        demuxer->reportCurrentException(zymNotifierEntity(), id);
}

void Adapter::onLastReference() {
    if (auto* const demuxer = streamDemuxer())
        demuxer->beginRelease(*this);
}

void Adapter::onZeroReferences() {
    // The removal goes by id, so an adapter that is not held must not ask for it: the id might
    // stand for nothing or for another adapter.
    if (auto* const demuxer = streamDemuxer(); demuxer && demuxer->holds(*this))
        demuxer->reactorDel(entityId());
}

bool Adapter::isAnchored(AttributeId id) const noexcept {
    // Without an anchor this also gives an empty span, and so true for every id.
    // handlingFlowInFor() therefore tests for the anchor first.
    auto const ids = anchoredAttributes_.value_or(std::span<AttributeId const>());
    return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

namespace MsgChannel {

DeserializingEidAnchor::DeserializingEidAnchor(EntityId const& id, Entity* owner) {
    if (!owner)
        return;
    owner->forEachStreamAdapter([&](Adapter& adapter) {
        // Of the owner's adapters, the one that is applying input right now tells on which link
        // `id` is meant.
        if (adapter.hasFlag(Flag::entityReactorActive) && adapter.streamDemuxer())
            member_ = adapter.streamDemuxer()->reactor(id);
    });
    // Covers every attribute until a later call narrows it.
    attributesAre({});
}

DeserializingEidAnchor::~DeserializingEidAnchor() {
    // Resets the optional instead of storing an empty span, which would stand for every attribute.
    if (member_)
        member_->anchoredAttributes_.reset();
}

// Only a view is stored, so the array behind `ids` must last until the next call or the end of the
// anchor.
void DeserializingEidAnchor::attributesAre(std::span<AttributeId const> ids) noexcept {
    if (member_)
        member_->anchoredAttributes_ = ids;
}

} // namespace MsgChannel

} // namespace Zym
