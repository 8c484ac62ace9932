// The flows of the adapters, and the order in which they are drained.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym::NboAttrLog {

void Demuxer::flowIs(StreamAdapter& adapter, Ptr<FlowOut> flow) noexcept {
    flowOuts_ += flow ? 1U : 0U;
    flowOuts_ -= adapter.flow_ ? 1U : 0U;
    adapter.zym_bitSet().flagIs(Flag::flowControlled, !flow);
    adapter.flow_ = std::move(flow);
}

void Demuxer::enqueue(StreamAdapter& adapter) {
    if (adapter.isQueued_) {
        waitingMayGoOn_ = true;
        return;
    }
    ready_.emplace_back(&adapter);
    adapter.isQueued_ = true;
}

Ptr<FlowOut> Demuxer::createFlowOut(Ptr<StreamAdapter> const& adapter, ConnectDesc const& desc,
                                    bool flag, AttributeId start) {
    if (!adapter->flow_) {
        flowIs(*adapter, adapter->flowOutIs(out_, desc, flag, start));
        enqueue(*adapter);
    }
    return adapter->flow_;
}

void Demuxer::restartFlow(StreamAdapter& adapter) {
    auto flow = adapter.flowOutIs(out_, {}, false, AttrId::none);
    if (auto const& old = adapter.flow_) {
        old->abortTransfer();
        flow->pendingAborts_ = std::move(old->pendingAborts_);
    }
    flowIs(adapter, std::move(flow));
    adapter.syncMode_ = StreamAdapter::synchronising;
    enqueue(adapter);
}

bool Demuxer::hasWork() const noexcept {
    return state_ == open &&
           (!releases_.empty() || !ready_.empty() || (waitingMayGoOn_ && !waiting_.empty()));
}

bool Demuxer::drain() {
    if (state_ != open)
        return false;
    auto const recordsBefore = out_->recordsWritten();
    auto const flowsBefore = flowOuts_;
    writeReleases();

    ready_.insert(ready_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
    while (state_ == open && !ready_.empty() && out_->hasSufficientBuffer()) {
        auto const adapter = std::move(ready_.front());
        ready_.pop_front();
        adapter->isQueued_ = false;
        // The flow of an entity that is being released is queued again if the peer keeps it.
        if (adapter->flow_ && !adapter->awaitsRelease_)
            flush(adapter);
    }
    // What one flow has sent may be what an earlier one waits for. Mere attempts change nothing.
    waitingMayGoOn_ = out_->recordsWritten() != recordsBefore || flowOuts_ != flowsBefore;
    return waitingMayGoOn_;
}

/// Gives one flow its turn, then discards it, queues it again, or has it wait for the next drain.
void Demuxer::flush(Ptr<StreamAdapter> const& adapter) {
    auto const flow = adapter->flow_;
    auto const start = flow->nextFlushAt_.value_or(flow->attrId());
    auto const recordsBefore = out_->recordsWritten();
    try {
        flow->nextFlushAt_ = adapter->handleAttrFlowOut(start);
    } catch (std::exception const& error) {
        // It would fail again, and without what it owes the trees can never agree.
        return fail(String8("a flow failed: ") + error.what());
    }
    if (adapter->flow_ != flow || adapter->isQueued_)
        return;

    if (flow->nextFlushAt_ == AttrId::none && !flow->hasDirtyAttributes()) {
        flowIs(*adapter, nullptr);
        adapter->syncMode_ = StreamAdapter::synchronised;
    } else if (out_->recordsWritten() != recordsBefore || flow->nextFlushAt_ != start) {
        enqueue(*adapter);
    } else {
        waiting_.push_back(adapter);
        adapter->isQueued_ = true;
    }
}

} // namespace Zym::NboAttrLog
