#include <ZymModel/AttrLog/Guards.h>

namespace Zym::AttrLog {

NboAttrLog::FlowOut* openFlow(Sa& sa, AttributeId id) {
    if (auto* const demuxer = sa.streamDemuxer(); demuxer && !sa.flowOut())
        demuxer->createFlowOut(&sa, {}, false, AttrId::beyondAll)->attrIdIs(id);
    return sa.flowOut().get();
}

} // namespace Zym::AttrLog
