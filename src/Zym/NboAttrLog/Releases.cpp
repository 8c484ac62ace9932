/*
 * Carries each release through due, written and none, and answers the peer's releases. Due ones
 * leave from the front of a queue while few enough are unanswered; only the end of a release
 * lowers the total that holds the stream back. Record numbers settle whether an id named on the
 * wire outlives the peer's release, and stream offsets show which records have left the buffer.
 */
#include <Zym/NboAttrLog/Releases.h>

#include <algorithm>

namespace Zym::NboAttrLog {

void Releases::begin(StreamAdapter& adapter, std::uint64_t recordsRead) {
    due_.push_back({&adapter, recordsRead});
    adapter.release_ = StreamAdapter::Release::due;
    if (areTooMany())
        out_->isHeldBackIs(true);
}

void Releases::end(StreamAdapter& adapter) noexcept {
    auto const isIts = [&](auto const& entry) { return entry.adapter == &adapter; };
    if (isWritten(adapter))
        --written_;
    else if (adapter.awaitsRelease())
        std::erase_if(due_, isIts);
    adapter.release_ = StreamAdapter::Release::none;
    // The list holds plain pointers, through which takeBackMentions would write.
    std::erase_if(mentions_, isIts);
}

void Releases::write() {
    while (mayWrite()) {
        writeFirst();
        countAsUnread();
    }
    // Writing only moves a release from due to written, so the hold stays until enough have ended.
    out_->isHeldBackIs(areTooMany());
}

void Releases::hasten(StreamAdapter const& adapter) {
    if (!adapter.awaitsRelease() || isWritten(adapter))
        return;
    auto const isIts = [&](Due const& due) { return due.adapter == &adapter; };
    std::swap(due_.front(), *std::find_if(due_.rbegin(), due_.rend(), isIts));
    writeFirst(); // The program has asked for this one, so it is not held against the peer.
}

void Releases::writeFirst() {
    // A copy, since the adapter is still used after its entry is popped.
    auto const [adapter, recordsRead] = due_.front();
    out_->nextHeaderIs({.entityId = linkEntityId, .attributeId = AttrId::release});
    out_ << Out::beginPayload << adapter->entityId() << recordsRead << Out::endRecord;
    due_.pop_front();
    ++written_;
    adapter->release_ = StreamAdapter::Release::written;
}

void Releases::mention(StreamAdapter& adapter) {
    auto const record = out_->recordsWritten() + 1;
    if (std::exchange(mentionsAreIn_, record) != record)
        mentions_.clear();
    // Only the first mention in a record saves the previous number; a second would save the
    // record's own.
    if (adapter.lastMentionedIn_ != record)
        mentions_.push_back({&adapter, std::exchange(adapter.lastMentionedIn_, record)});
}

void Releases::takeBackMentions() noexcept {
    // With 7 records written, mentions for record 8 are undone; once it is committed, 8 > 8 fails
    // and they stand.
    if (mentionsAreIn_ > out_->recordsWritten())
        for (auto const& [adapter, previous] : mentions_)
            adapter->lastMentionedIn_ = previous;
    mentions_.clear();
}

// If record 8 last named the id, a peer that had read 7 gets keep, and one that had read 8 gets
// gone.
bool Releases::answer(EntityId id, StreamAdapter const* adapter,
                      std::uint64_t recordsThePeerHasRead) {
    // An id that is unknown here, because its record was refused, is as good as gone.
    bool const keep = adapter && adapter->lastMentionedIn_ > recordsThePeerHasRead;
    out_->nextHeaderIs(
        {.entityId = linkEntityId, .attributeId = keep ? AttrId::keep : AttrId::gone});
    out_ << Out::beginPayload << id << Out::endRecord;
    countAsUnread();
    return keep;
}

void Releases::countAsUnread() {
    // With 1000 bytes sent and 50 pending, the record just committed ends at 1050. Ends never
    // decrease, so checking from the front is enough.
    unreadEnds_.push_back(out_->bytesSent() + out_->pending().size());
}

void Releases::checkThatThePeerReads() {
    while (!unreadEnds_.empty() && unreadEnds_.front() <= out_->bytesSent())
        unreadEnds_.pop_front();
    if (unreadEnds_.size() >= maxUnreadReleaseRecords)
        throwLimitReached("the peer does not read the answers that it asks for",
                          "maxUnreadReleaseRecords", maxUnreadReleaseRecords);
}

} // namespace Zym::NboAttrLog
