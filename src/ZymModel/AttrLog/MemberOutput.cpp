#include <ZymModel/AttrLog/MemberOutput.h>

namespace Zym::AttrLog {

Zym_BitSet bitsForMember(Sa const& parent, Entity& member) {
    auto const bits = parent.zym_bitSet().notificationFlags().without(
        Flag::passingStates | Flag::notInherited | Flag::notInheritedByMembers);
    auto const own = member.zymNboAttrLogSa(parent.nboAttrLogOut());
    return own && own->isAdoptedBy(parent) ? bits.withAccess(own->zym_bitSet().access()) : bits;
}

void bindAnnouncedChild(Sa& parent, Entity& child) {
    auto const& out = parent.nboAttrLogOut();
    if (!out || !out->reverseLog())
        return;
    auto& in = *out->reverseLog();
    auto const adapter =
        child.zymNboAttrLogSaIs(bitsForMember(parent, child), 1, out, parent.msgChannel().get());
    adapter->announcedUnder(parent);
    adapter->doEntityIdIs(in.nextEntityId(), in.demuxer(), true);
    if (!parent.entityId().isAssigned())
        in.lastEntityIdIs(parent.entityId());
    adapter->zym_bitSet().flagIs(Flag::resyncMarked, false);
}

void followAnnouncement(Sa& parent, Ptr<Sa> const& child, bool isFresh) {
    bool const isInTransfer =
        parent.syncMode() == StreamAdapter::synchronising || parent.hasFlag(Flag::inFlush);
    bool const owesState = child->isKnownToPeer() ? isInTransfer && !child->isAdoptedBy(parent)
                                                  : isInTransfer || !isFresh;
    parent.doFixChildFlags(child);
    if (owesState)
        child->doThis();
}

} // namespace Zym::AttrLog
