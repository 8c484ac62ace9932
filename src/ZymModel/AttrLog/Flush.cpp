#include <ZymModel/AttrLog/Flush.h>

#include <algorithm>

namespace Zym::AttrLog {

void beginFlush(Sa& sa) {
    auto const& flow = sa.flowOut();
    if (!flow)
        return;
    flow->zymDataBitsIs(flow->zymDataBits() & ~NboAttrLog::FlowOut::blocked);
    while (!flow->pendingAborts().empty()) {
        auto const id = flow->pendingAborts().front();
        sa.sendTransactionMarker(id, StreamAdapter::transactionAbort, 0);
        flow->pendingAbortDel(id);
    }
}

AttributeId flushFrom(Sa& sa, std::span<FlushStep const> steps, AttributeId start) {
    auto const flow = sa.flowOut();
    auto step =
        std::find_if(steps.begin(), steps.end(), [&](auto const& s) { return s.id == start; });
    // A failure that is reported on the way reaches the program, which may end the flow.
    for (; flow && flow == sa.flowOut() && step != steps.end(); ++step) {
        flow->attrIdIs(step->id);
        bool const done = step->send(sa);
        // There is one place for a bookmark, so an attribute that has left one finishes first.
        if (flow->isBlocked() || flow->interruptedAttrId() == step->id)
            return step->id;

        auto const next = std::next(step);
        if (next != steps.end() && sa.continueFlowOut())
            continue;
        if (!done)
            return step->id;
        if (next == steps.end() || (step->isResumable && !flow->hasDirtyAttributes()))
            break;
        return next->id;
    }
    return AttrId::none;
}

} // namespace Zym::AttrLog
