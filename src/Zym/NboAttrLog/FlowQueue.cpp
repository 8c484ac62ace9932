/*
 * Schedules stream adapters through a first-in, first-out ready list and a waiting list that stays
 * parked until something changes. An adapter's `queuePlace_` tells where it stands: ready,
 * unqueued, or its index in `waiting_`, so list and place must change together.
 */
#include <Zym/NboAttrLog/FlowQueue.h>

#include <algorithm>

namespace Zym::NboAttrLog {

void FlowQueue::push(StreamAdapter& adapter) {
    if (adapter.queuePlace_ == StreamAdapter::ready)
        return;
    ready_.emplace_back(&adapter);
    if (adapter.isWaiting()) {
        // The last waiting adapter fills the gap: with A, B, C waiting, pushing A gives C place 0
        // and leaves C, B.
        waiting_.back()->queuePlace_ = adapter.queuePlace_;
        std::swap(waiting_[adapter.queuePlace_], waiting_.back());
        waiting_.pop_back();
        std::erase(muted_, &adapter);
    }
    adapter.queuePlace_ = StreamAdapter::ready;
}

Ptr<StreamAdapter> FlowQueue::pop() noexcept {
    if (ready_.empty())
        return nullptr;
    auto adapter = std::move(ready_.front());
    ready_.pop_front();
    adapter->queuePlace_ = StreamAdapter::unqueued;
    return adapter;
}

// Overwrites the place, so the adapter must be in neither list, as it is after `pop`.
void FlowQueue::pushWaiting(StreamAdapter& adapter) {
    waiting_.emplace_back(&adapter);
    adapter.queuePlace_ = static_cast<std::uint32_t>(waiting_.size() - 1);
    if (adapter.hasFlag(Flag::muted))
        muted_.emplace_back(&adapter);
}

bool FlowQueue::mayGoOn() const noexcept {
    // An entity that has left a tree that is not on the link can be made known by itself.
    return isWoken_ || departuresSeen_ != Entity::zymDepartures() ||
           std::any_of(muted_.begin(), muted_.end(),
                       [](auto const& adapter) { return !adapter->hasFlag(Flag::muted); });
}

void FlowQueue::beginRound() {
    if (!mayGoOn())
        return;
    ready_.insert(ready_.end(), waiting_.begin(), waiting_.end());
    for (auto const& adapter : waiting_)
        adapter->queuePlace_ = StreamAdapter::ready;
    // `muted_` repeats some of the waiting adapters, so the two are emptied together.
    waiting_.clear();
    muted_.clear();
    isWoken_ = false;
    departuresSeen_ = Entity::zymDepartures();
}

} // namespace Zym::NboAttrLog
