// The flows of the adapters, and the order in which they are drained.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym::NboAttrLog {

void Demuxer::flowIs(StreamAdapter& adapter, Ptr<FlowOut> flow) noexcept {
    flowOuts_ += flow ? 1U : 0U;
    flowOuts_ -= adapter.flow_ ? 1U : 0U;
    adapter.zym_bitSet().flagIs(Flag::flowControlled, !flow);
    adapter.flow_ = std::move(flow);
}

Ptr<FlowOut> Demuxer::createFlowOut(Ptr<StreamAdapter> const& adapter, ConnectDesc const& desc,
                                    bool flag, AttributeId start) {
    if (!adapter->flow_) {
        flowIs(*adapter, adapter->flowOutIs(out_, desc, flag, start));
        queue_.push(*adapter);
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
    queue_.push(adapter);
}

bool Demuxer::hasWork() const noexcept {
    return state_ == open &&
           (releases_.hasWork() || (out_->hasSufficientBuffer() && queue_.hasTurns()));
}

bool Demuxer::drain() {
    if (state_ != open)
        return false;
    auto const recordsBefore = out_->recordsWritten();
    auto const flowsBefore = flowOuts_;
    releases_.write();

    queue_.beginRound();
    while (state_ == open && out_->hasSufficientBuffer()) {
        auto const adapter = queue_.pop();
        if (!adapter)
            break;
        // The flow of an entity that is being released is queued again if the peer keeps it.
        if (adapter->flow_ && !adapter->awaitsRelease())
            flush(adapter);
    }
    return out_->recordsWritten() != recordsBefore || flowOuts_ != flowsBefore || hasWork();
}

/// Gives one flow its turn, then discards it, queues it again, or has it wait.
void Demuxer::flush(Ptr<StreamAdapter> const& adapter) {
    auto const flow = adapter->flow_;
    auto const start = flow->nextFlushAt_.value_or(flow->attrId());
    auto const recordsBefore = out_->recordsWritten();
    try {
        flow->nextFlushAt_ = adapter->handleAttrFlowOut(start);
    } catch (...) {
        // It would fail again, and without what it owes the trees can never agree.
        return fail("a flow failed: " + describeCurrentException().reason);
    }
    if (adapter->flow_ != flow || adapter->queuePlace_ != StreamAdapter::unqueued)
        return;

    if (flow->nextFlushAt_ == AttrId::none && !flow->hasDirtyAttributes()) {
        flowIs(*adapter, nullptr);
        adapter->syncMode_ = StreamAdapter::synchronised;
    } else if (out_->recordsWritten() != recordsBefore || flow->nextFlushAt_ != start) {
        queue_.push(*adapter);
    } else {
        queue_.pushWaiting(*adapter);
    }
}

} // namespace Zym::NboAttrLog
