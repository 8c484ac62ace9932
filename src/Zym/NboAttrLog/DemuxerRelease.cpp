// Giving up an entity id takes a round trip, because a reference to it may be on its way here.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym::NboAttrLog {

void Demuxer::beginRelease(Adapter& adapter) {
    if (state_ != open || !adapter.isKnownToPeer() || !holds(adapter))
        return;
    adapter.isWeakReferenceIs(false);
    releases_.begin(adapter, recordsRead_);
}

void Demuxer::applyRelease() {
    auto const id = in_->nextEntityId();
    auto const recordsThePeerHasRead = in_->nextU64();
    if (isOwn(id))
        throwProtocolException("the peer released an id that is not its own:", id);
    releases_.checkThatThePeerReads();
    refused_.erase(id); // The peer never names it again.

    auto const* const adapter = reactor(id);
    if (releases_.answer(id, adapter, recordsThePeerHasRead) || !adapter)
        return;
    if (auto* const entity = adapter->zymNotifierEntity())
        entity->releasedOnDemuxer_ = serial_;
    drop(id);
}

void Demuxer::applyReleaseAnswer(AttributeId answer) {
    auto const id = in_->nextEntityId();
    Ptr<Adapter> const adapter = reactor(id);
    if (!adapter || !Releases::isWritten(*adapter))
        throwProtocolException("the peer answered a release that was not made, of id", id);
    releases_.checkThatThePeerReads();
    if (answer == AttrId::gone)
        return drop(id);
    releases_.end(*adapter);
    queue_.wakeAll();
    if (adapter->flowOut())
        queue_.push(*adapter);
    adapter->isWeakReferenceIs(true); // If nothing holds the entity, its release starts again.
}

/// Takes an adapter off the link and off its entity, whoever else may still hold it.
void Demuxer::drop(EntityId id) {
    if (auto const adapter = reactorDel(id))
        adapter->notifierIs(nullptr);
}

} // namespace Zym::NboAttrLog
