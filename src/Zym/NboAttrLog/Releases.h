#pragma once

#include <Zym/NboAttrLog/StreamAdapter.h>

#include <deque>
#include <vector>

namespace Zym::NboAttrLog {

/// The releases of one link and its answers to the peer's, within the limits that bound them. An
/// adapter that leaves the link must be given to `end` first.
class Releases {
public:
    explicit Releases(Ptr<Out> out) noexcept : out_(std::move(out)) {}

    /// It is written later, for the last reference may go in the middle of another record.
    void begin(StreamAdapter& adapter, std::uint64_t recordsRead);
    /// Whether the peer can have heard of the adapter's release.
    static bool isWritten(StreamAdapter const& adapter) noexcept {
        return adapter.release_ == StreamAdapter::Release::written;
    }
    /// The release has been answered, or the adapter leaves the link.
    void end(StreamAdapter& adapter) noexcept;
    void clear() noexcept { due_.clear(); }

    /// Writes as many as may be on the wire. Only this lets go of a stream that was held back, so
    /// what is owed comes before what observers write next.
    void write();
    bool hasWork() const noexcept { return mayWrite() || (out_->isHeldBack() && !areTooMany()); }
    /// Writes the release of `adapter` now, if it is still due, however many are ahead of it.
    void hasten(StreamAdapter const& adapter);

    /// Notes that the next record names the adapter's id.
    void mention(StreamAdapter& adapter);
    /// That record has been abandoned. If it counted, each attempt of a waiting flow would earn
    /// another *keep*.
    void takeBackMentions() noexcept;
    /// Answers the peer's release of `id`, which `adapter` holds unless it is null. True for
    /// *keep*.
    bool answer(EntityId id, StreamAdapter const* adapter, std::uint64_t recordsThePeerHasRead);

    /// Releases and answers are written whether or not there is room, and the peer can ask for
    /// both. Raises `ProtocolException` if it leaves too many unread.
    void checkThatThePeerReads();

private:
    struct Due {
        StreamAdapter* adapter;
        std::uint64_t recordsRead;
    };
    struct Mention {
        StreamAdapter* adapter;
        std::uint64_t previous;
    };

    /// Each keeps an entity alive, so a peer that does not answer is told of no further entities.
    bool areTooMany() const noexcept { return due_.size() + written_ >= maxUnansweredReleases; }
    bool mayWrite() const noexcept { return !due_.empty() && written_ < maxUnansweredReleases; }
    void writeFirst();
    void countAsUnread();

    Ptr<Out> out_;
    std::deque<Due> due_;
    std::size_t written_ = 0; ///< Those that the peer has yet to answer.
    /// Where in the stream the releases and answers end that may not have been sent yet.
    std::deque<std::uint64_t> unreadEnds_;
    std::vector<Mention> mentions_;
    std::uint64_t mentionsAreIn_ = 0; ///< The number of their record.
};

} // namespace Zym::NboAttrLog
