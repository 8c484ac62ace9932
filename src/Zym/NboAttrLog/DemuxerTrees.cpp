// The roots that the program puts on a link, and the access bits of their trees.

#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymType.h>

#include <algorithm>

namespace Zym::NboAttrLog {

void Demuxer::checkRoot(Ptr<Entity> const& root) const {
    if (state_ != open)
        throwInternalException("the link is closed");
    if (ownerOf(*ValidPtr(root)))
        throwRangeException(root->fullName() + " is a member of a collection, not a root");
}

Ptr<Demuxer::Adapter> Demuxer::publish(Ptr<Entity> const& root, Zym_BitSet bits) {
    checkRoot(root);
    displaceNamesake(*root);
    auto adapter = knownAdapterOf(*root) ? makeKnown(*root)
                                         : writeCreationRecord(*root, bits.notificationFlags());
    roots_.add(*adapter, bits);
    if (reactors_.size() >
        roots_.adapters().size()) // Parts of the tree may be on the link already.
        spreadAccess(*root, bits.access());
    queue_.wakeAll();
    return adapter;
}

/// The peer's mirror is free for `root` only when the release of an earlier one has reached it.
void Demuxer::displaceNamesake(Entity const& root) {
    for (auto* const adapter : roots_.adapters()) {
        auto const* const other = adapter->zymNotifierEntity();
        if (!other || other == &root || !isOwn(adapter->entityId()) || !areNamesakes(*other, root))
            continue;
        if (!adapter->awaitsRelease())
            throwNameInUseException(
                "another root of the same type, name and key is still published as " +
                root.fullName());
        releases_.hasten(*adapter);
        return roots_.remove(*adapter);
    }
}

void Demuxer::mirror(Ptr<Entity> const& root, Zym_BitSet bits) {
    checkRoot(root);
    roots_.addMirror(root, bits.notificationFlags(), knownAdapterOf(*root) != nullptr);
}

bool Demuxer::hasMirror(Entity const& twin) const {
    return std::any_of(roots_.mirrors().begin(), roots_.mirrors().end(),
                       [&](auto const& mirror) { return areNamesakes(*mirror.root, twin); });
}

/// Answers whether a mirror was free to stand in for `twin`.
bool Demuxer::bindMirror(Entity const& twin, EntityId id) {
    for (auto const& mirror : roots_.mirrors()) {
        if (!areNamesakes(*mirror.root, twin) || knownAdapterOf(*mirror.root))
            continue;
        auto const adapter = mirror.root->zymNboAttrLogSaIs(mirror.bits, 1, out_, nullptr);
        adapter->doEntityIdIs(id, this, true);
        roots_.add(*adapter, mirror.bits);
        adapter->takeArgumentsOf(twin);
        return true;
    }
    return false;
}

/// Gives all that is below `entity` the bits that it would have got, had it come to the link now.
void Demuxer::spreadAccess(Entity const& entity, std::uint32_t access) {
    bool const protects = (access & Flag::readOnlyProxy) != 0;
    entity.fwkType()->forEachHeld(entity, [&](Entity const& held, bool isMember) {
        if (isMember) {
            if (auto const adapter = knownAdapterOf(held)) {
                adapter->zym_bitSetIs(adapter->zym_bitSet().withAccess(access));
                if (protects) // Nothing will confirm it now, and the mark would mute it.
                    adapter->zym_bitSet().flagIs(Flag::resyncMarked, false);
            }
            spreadAccess(held, access);
        } else if (auto const top = protects ? knownAdapterOf(*topOf(held)) : nullptr) {
            // What this end has sent for a reference may serve other trees too, so it only gains.
            if (isOwn(top->entityId()) && !top->isRoot())
                protect(*top);
        }
    });
}

void Demuxer::protect(StreamAdapter& adapter) {
    if (adapter.hasFlag(Flag::readOnlyProxy))
        return;
    adapter.zym_bitSet().flagIs(Flag::readOnlyProxy, true);
    spreadAccess(*adapter.zymNotifierEntity(), adapter.zym_bitSet().access());
}

/// An adopted entity keeps its own access bits, but for this.
void Demuxer::protectIfInProtectedTree(StreamAdapter& member) {
    auto const* const entity = member.zymNotifierEntity();
    auto const top = entity ? knownAdapterOf(*topOf(*entity)) : nullptr;
    if (top && top->isRoot() && top->hasFlag(Flag::readOnlyProxy))
        protect(member);
}

} // namespace Zym::NboAttrLog
