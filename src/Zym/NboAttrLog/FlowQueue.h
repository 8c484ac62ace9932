#pragma once

#include <Zym/NboAttrLog/StreamAdapter.h>

#include <deque>
#include <vector>

namespace Zym::NboAttrLog {

/// The order in which the flows of one link get their turns. A flow that got nowhere waits until
/// something happens that may let it go on.
class FlowQueue {
public:
    /// Gives the adapter a turn, also if it is waiting, unless it has one coming.
    void push(StreamAdapter& adapter);
    /// The adapter whose turn it is; null if there is none.
    Ptr<StreamAdapter> pop() noexcept;
    /// For an adapter whose turn was in vain.
    void pushWaiting(StreamAdapter& adapter);

    /// Says that an id may have become available.
    void wakeAll() noexcept { isWoken_ = true; }
    /// Gives those that wait a turn, if they have reason to try again.
    void beginRound();
    /// Whether a round would give any flow a turn.
    bool hasTurns() const noexcept { return !ready_.empty() || (!waiting_.empty() && mayGoOn()); }

private:
    bool mayGoOn() const noexcept;

    std::deque<Ptr<StreamAdapter>> ready_;
    std::vector<Ptr<StreamAdapter>> waiting_;
    /// Those that were muted when they began to wait. Nothing tells when that flag is cleared.
    std::vector<Ptr<StreamAdapter>> muted_;
    bool isWoken_ = false;
    std::uint64_t departuresSeen_ = 0;
};

} // namespace Zym::NboAttrLog
