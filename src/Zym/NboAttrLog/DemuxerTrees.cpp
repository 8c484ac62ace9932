// The roots that the program puts on a link, and the access bits of their trees.

#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymType.h>

#include <algorithm>

namespace Zym::NboAttrLog {

namespace {

/// Whether a creation record of the one would be taken for the other.
bool areNamesakes(Entity const& a, Entity const& b) {
    return a.fwkType() == b.fwkType() && a.name() == b.name() && a.fwkType()->haveSameKey(a, b);
}

} // namespace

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
    for (auto& mirrored : mirrored_) // The peer must not get earlier bits back by naming it again.
        if (mirrored.root == root)
            mirrored.bits = bits.notificationFlags();
    addRoot(*adapter, bits);
    return adapter;
}

/// The peer's mirror is free for `root` only when the release of an earlier one has reached it.
void Demuxer::displaceNamesake(Entity const& root) {
    auto const found = std::find_if(roots_.begin(), roots_.end(), [&](auto const* adapter) {
        auto const* const other = adapter->zymNotifierEntity();
        return other && other != &root && isOwn(adapter->entityId()) && areNamesakes(*other, root);
    });
    if (found == roots_.end())
        return;
    if (!(*found)->awaitsRelease())
        throwNameInUseException("another root of the same type and name is still published as " +
                                root.fullName());
    hastenRelease(**found);
    removeRoot(**found);
}

void Demuxer::mirror(Ptr<Entity> const& root, Zym_BitSet bits) {
    checkRoot(root);
    mirrored_.push_back({root, bits.notificationFlags(), knownAdapterOf(*root) != nullptr});
    findCommonAccess();
}

bool Demuxer::isAwaited(Entity const& root) const noexcept {
    return std::any_of(mirrored_.begin(), mirrored_.end(), [&](auto const& mirrored) {
        return mirrored.root == &root && !mirrored.hasArrived;
    });
}

bool Demuxer::hasMirror(Entity const& twin) const {
    return std::any_of(mirrored_.begin(), mirrored_.end(),
                       [&](auto const& mirrored) { return areNamesakes(*mirrored.root, twin); });
}

/// Answers whether the program has named a root that stands in for `twin`.
bool Demuxer::bindMirroredRoot(Entity const& twin, EntityId id) {
    auto const found = std::find_if(mirrored_.begin(), mirrored_.end(), [&](auto const& mirrored) {
        return areNamesakes(*mirrored.root, twin) && !knownAdapterOf(*mirrored.root);
    });
    if (found == mirrored_.end())
        return false;
    auto const adapter = found->root->zymNboAttrLogSaIs(found->bits, 1, out_, nullptr);
    adapter->doEntityIdIs(id, this, true);
    found->hasArrived = true;
    addRoot(*adapter, found->bits);
    adapter->takeArgumentsOf(twin);
    return true;
}

void Demuxer::addRoot(Adapter& adapter, Zym_BitSet bits) {
    if (!adapter.isRoot_)
        roots_.push_back(&adapter);
    adapter.isRoot_ = true;
    adapter.zym_bitSet().notificationFlagsIs(bits);
    if (reactors_.size() > roots_.size()) // Parts of the tree may be on the link already.
        spreadAccess(*adapter.zymNotifierEntity(), bits.access());
    findCommonAccess();
    queue_.wakeAll();
}

void Demuxer::removeRoot(Adapter& adapter) noexcept {
    if (std::exchange(adapter.isRoot_, false))
        std::erase(roots_, &adapter);
}

/// Gives all that is below `entity` the bits that it would have got, had it come to the link now.
void Demuxer::spreadAccess(Entity const& entity, std::uint32_t access) {
    bool const protects = (access & Flag::readOnlyProxy) != 0;
    entity.fwkType()->forEachHeld(entity, [&](Entity const& held, bool isMember) {
        ++membersWalked_;
        if (isMember) {
            if (auto const adapter = knownAdapterOf(held)) {
                adapter->zym_bitSetIs(adapter->zym_bitSet().withAccess(access));
                if (protects) // Nothing will confirm it now, and the mark would mute it.
                    adapter->zym_bitSet().flagIs(Flag::resyncMarked, false);
            }
            spreadAccess(held, access);
        } else if (auto const top = protects ? knownAdapterOf(*topOf(held)) : nullptr) {
            // What this end has sent for a reference may serve other trees too, so it only gains.
            if (isOwn(top->entityId()) && !top->isRoot_)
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

/// An adopted entity keeps its access bits, unless it has come into a tree that the program
/// protects.
void Demuxer::protectIfInProtectedTree(StreamAdapter& member) {
    auto const* const entity = member.zymNotifierEntity();
    auto const top = entity ? knownAdapterOf(*topOf(*entity)) : nullptr;
    if (top && top->isRoot_ && top->hasFlag(Flag::readOnlyProxy))
        protect(member);
}

void Demuxer::findCommonAccess() noexcept {
    auto common = Flag::access;
    for (auto const* const adapter : roots_)
        common &= adapter->zym_bitSet().value();
    for (auto const& mirrored : mirrored_)
        common &= mirrored.bits.value();
    commonAccess_ = common;
}

} // namespace Zym::NboAttrLog
