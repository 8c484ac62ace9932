/*
 * Ties an entity's flow-in to the attribute whose transaction begins, and flags it when that same
 * attribute's transaction ends.
 */
#include <ZymModel/AttrLog/Transaction.h>

namespace Zym::AttrLog {

void trackTransaction(Sa& sa, AttributeId id, StreamAdapter::AttrTransactionType type) {
    auto* const demuxer = sa.streamDemuxer();
    if (!demuxer || !sa.entityId().isAssigned())
        return;
    auto* const flowIn = demuxer->flowIn(sa.entityId());
    // A flow-in without an attribute counts as closed, so a begin can claim it.
    bool const isOpen = flowIn && flowIn->aid() != AttrId::none;
    if (isOpen && type == StreamAdapter::transactionEnd && flowIn->aid() == id)
        flowIn->handlingTransactionIs(true);
    else if (!isOpen && type == StreamAdapter::transactionBegin &&
             !sa.hasFlag(Flag::syncModeChanging))
        demuxer->flowInIs(sa.entityId())->aidIs(id);
}

} // namespace Zym::AttrLog
