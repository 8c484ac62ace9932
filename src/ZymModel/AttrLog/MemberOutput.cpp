#include <ZymModel/AttrLog/MemberOutput.h>

namespace Zym::AttrLog {

void bindAnnouncedChild(Sa& parent, Entity& child) {
    auto const& out = parent.nboAttrLogOut();
    if (!out || !out->reverseLog())
        return;
    auto& in = *out->reverseLog();
    auto const adapter =
        child.zymNboAttrLogSaIs(bitsForMember(parent), 1, out, parent.msgChannel().get());
    adapter->doEntityIdIs(in.nextEntityId(), in.demuxer(), true);
    if (!parent.entityId().isAssigned())
        in.lastEntityIdIs(parent.entityId());
    adapter->zym_bitSet().flagIs(Flag::resyncMarked, false);
}

void followAnnouncement(Sa& parent, Ptr<Sa> const& child) {
    parent.doFixChildFlags(child);
    if (parent.syncMode() == StreamAdapter::synchronising || parent.hasFlag(Flag::inFlush))
        child->doThis();
}

} // namespace Zym::AttrLog
