// Giving up an entity id takes a round trip, because a reference to it may be on its way here.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym::NboAttrLog {

void Demuxer::beginRelease(Adapter& adapter) {
    if (state_ != open || !adapter.isKnownToPeer() || !holds(adapter))
        return;
    adapter.isWeakReferenceIs(false);
    adapter.awaitsRelease_ = true;
    // Not written here: the last reference may go in the middle of another record.
    releases_.push_back({adapter.entityId(), recordsRead_});
}

void Demuxer::writeReleases() {
    for (auto const& release : releases_) {
        out_->nextHeaderIs({.entityId = linkEntityId, .attributeId = AttrId::release});
        out_ << Out::beginPayload << release.id << release.recordsRead << Out::endRecord;
    }
    releases_.clear();
}

void Demuxer::applyRelease() {
    auto const id = in_->nextEntityId();
    auto const recordsThePeerHasRead = in_->nextU64();
    if (isOwn(id))
        throwProtocolException("the peer released an id that is not its own:", id);

    // An id that is unknown here, because its record was refused, is as good as gone.
    auto const* const adapter = reactor(id);
    bool const keep = adapter && adapter->lastMentionedIn_ > recordsThePeerHasRead;
    out_->nextHeaderIs(
        {.entityId = linkEntityId, .attributeId = keep ? AttrId::keep : AttrId::gone});
    out_ << Out::beginPayload << id << Out::endRecord;
    if (keep || !adapter)
        return;
    if (auto* const entity = adapter->zymNotifierEntity())
        entity->releasedOnDemuxer_ = serial_;
    drop(id);
}

void Demuxer::applyReleaseAnswer(AttributeId answer) {
    auto const id = in_->nextEntityId();
    Ptr<Adapter> const adapter = reactor(id);
    if (!adapter || !adapter->awaitsRelease_)
        throwProtocolException("the peer answered a release that was not made, of id", id);
    if (answer == AttrId::gone)
        return drop(id);
    adapter->awaitsRelease_ = false;
    if (adapter->flowOut())
        enqueue(*adapter);
    adapter->isWeakReferenceIs(true); // If nothing holds the entity, its release starts again.
}

/// Takes an adapter off the link and off its entity, whoever else may still hold it.
void Demuxer::drop(EntityId id) {
    if (auto const adapter = reactorDel(id))
        adapter->notifierIs(nullptr);
}

} // namespace Zym::NboAttrLog
