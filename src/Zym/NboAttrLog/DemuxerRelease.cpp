// Giving up an entity id takes a round trip, because a reference to it may be on its way here.

#include <Zym/NboAttrLog/Demuxer.h>

#include <algorithm>

namespace Zym::NboAttrLog {

void Demuxer::beginRelease(Adapter& adapter) {
    if (state_ != open || !adapter.isKnownToPeer() || !holds(adapter))
        return;
    adapter.isWeakReferenceIs(false);
    // Not written here: the last reference may go in the middle of another record.
    dueReleases_.push_back({adapter.entityId(), recordsRead_});
    adapter.release_ = Adapter::Release::due;
    if (hasTooManyReleases())
        out_->isHeldBackIs(true);
}

void Demuxer::endRelease(Adapter& adapter) noexcept {
    auto const stage = std::exchange(adapter.release_, Adapter::Release::none);
    if (stage == Adapter::Release::written)
        --writtenReleases_;
    else if (stage == Adapter::Release::due)
        std::erase_if(dueReleases_, [&](auto const& due) { return due.id == adapter.entityId(); });
}

/// Each release keeps an entity alive. A peer that does not answer is told of no further ones.
bool Demuxer::hasTooManyReleases() const noexcept {
    return dueReleases_.size() + writtenReleases_ >= maxUnansweredReleases;
}

bool Demuxer::mayWriteRelease() const noexcept {
    return !dueReleases_.empty() && writtenReleases_ < maxUnansweredReleases;
}

void Demuxer::writeReleases() {
    while (mayWriteRelease()) {
        writeNextRelease();
        countAsUnread();
    }
}

/// Writes the release of `adapter` now, if it is still due, however many are ahead of it.
void Demuxer::hastenRelease(Adapter const& adapter) {
    if (adapter.release_ != Adapter::Release::due)
        return;
    // It is most often among the last.
    auto const isIt = [&](auto const& due) { return due.id == adapter.entityId(); };
    std::swap(dueReleases_.front(),
              *std::find_if(dueReleases_.rbegin(), dueReleases_.rend(), isIt));
    writeNextRelease();
}

void Demuxer::writeNextRelease() {
    auto const [id, recordsRead] = dueReleases_.front();
    out_->nextHeaderIs({.entityId = linkEntityId, .attributeId = AttrId::release});
    out_ << Out::beginPayload << id << recordsRead << Out::endRecord;
    dueReleases_.pop_front();
    ++writtenReleases_;
    reactor(id)->release_ = Adapter::Release::written;
}

void Demuxer::countAsUnread() {
    releaseRecordEnds_.push_back(out_->bytesSent() + out_->pending().size());
}

/// Releases and answers are written whether or not there is room, and the peer can ask for both.
void Demuxer::checkThatThePeerReads() {
    while (!releaseRecordEnds_.empty() && releaseRecordEnds_.front() <= out_->bytesSent())
        releaseRecordEnds_.pop_front();
    if (releaseRecordEnds_.size() >= maxUnreadReleaseRecords)
        throwLimitReached("the peer does not read the answers that it asks for",
                          "maxUnreadReleaseRecords", maxUnreadReleaseRecords);
}

void Demuxer::applyRelease() {
    auto const id = in_->nextEntityId();
    auto const recordsThePeerHasRead = in_->nextU64();
    if (isOwn(id))
        throwProtocolException("the peer released an id that is not its own:", id);
    checkThatThePeerReads();

    // An id that is unknown here, because its record was refused, is as good as gone.
    auto const* const adapter = reactor(id);
    bool const keep = adapter && adapter->lastMentionedIn_ > recordsThePeerHasRead;
    out_->nextHeaderIs(
        {.entityId = linkEntityId, .attributeId = keep ? AttrId::keep : AttrId::gone});
    out_ << Out::beginPayload << id << Out::endRecord;
    countAsUnread();
    if (keep || !adapter)
        return;
    if (auto* const entity = adapter->zymNotifierEntity())
        entity->releasedOnDemuxer_ = serial_;
    drop(id);
}

void Demuxer::applyReleaseAnswer(AttributeId answer) {
    auto const id = in_->nextEntityId();
    Ptr<Adapter> const adapter = reactor(id);
    if (!adapter || adapter->release_ != Adapter::Release::written)
        throwProtocolException("the peer answered a release that was not made, of id", id);
    checkThatThePeerReads();
    if (answer == AttrId::gone)
        return drop(id);
    endRelease(*adapter);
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
