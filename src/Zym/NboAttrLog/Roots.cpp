/*
 * Keeps the roots of one link in two lists, adapters on it and mirrors of the peer's, together
 * with the access bits that they have in common. A change to either list or to the bits of a root
 * ends in findCommonAccess(), which computes the intersection afresh.
 */
#include <Zym/NboAttrLog/Roots.h>
#include <Zym/ZymType.h>

#include <algorithm>

namespace Zym::NboAttrLog {

bool areNamesakes(Entity const& a, Entity const& b) {
    // The types are compared first, so haveSameKey() is asked only about two entities of one type.
    return a.fwkType() == b.fwkType() && a.name() == b.name() && a.fwkType()->haveSameKey(a, b);
}

void Roots::add(StreamAdapter& adapter, Zym_BitSet bits) {
    // A repeated call lists the adapter once and just renews its bits.
    if (!adapter.isRoot_)
        adapters_.push_back(&adapter);
    adapter.isRoot_ = true;
    adapter.zym_bitSet().notificationFlagsIs(bits);
    // The peer must not get earlier bits back by sending its root again.
    if (auto* const mirror = mirrorOf(adapter.zymNotifierEntity()))
        *mirror = {mirror->root, bits, true};
    findCommonAccess();
}

void Roots::remove(StreamAdapter& adapter) noexcept {
    // Clearing the flag first makes a second call do nothing.
    if (std::exchange(adapter.isRoot_, false) && std::erase(adapters_, &adapter) != 0)
        findCommonAccess();
}

void Roots::addMirror(Ptr<Entity> const& root, Zym_BitSet bits, bool hasArrived) {
    if (auto* const mirror = mirrorOf(root.get()))
        mirror->bits = bits;
    else
        mirrors_.push_back({root, bits, hasArrived});
    findCommonAccess();
}

bool Roots::awaits(Entity const& root) const noexcept {
    return std::any_of(mirrors_.begin(), mirrors_.end(), [&](Mirror const& mirror) {
        return mirror.root == &root && !mirror.hasArrived;
    });
}

Roots::Mirror* Roots::mirrorOf(Entity const* root) noexcept {
    auto const found = std::find_if(mirrors_.begin(), mirrors_.end(),
                                    [&](Mirror const& mirror) { return mirror.root == root; });
    // The pointer leads into the vector, so it holds only until mirrors_ next grows.
    return found == mirrors_.end() ? nullptr : &*found;
}

void Roots::findCommonAccess() noexcept {
    if (adapters_.empty() && mirrors_.empty())
        return;
    // Starts from the full mask, so that each root can only take bits away.
    auto common = Flag::access;
    for (auto const* const adapter : adapters_)
        common &= adapter->zym_bitSet().access();
    for (auto const& mirror : mirrors_)
        common &= mirror.bits.access();
    commonAccess_ = common;
}

} // namespace Zym::NboAttrLog
