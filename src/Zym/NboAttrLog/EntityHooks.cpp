// How the stream adapters of an entity are found.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym {

using namespace NboAttrLog;
using Adapter = Entity::ZymNboAttrLogSa;

namespace {

/// The stream adapter that `notifiee` relays for; null if there is none.
Adapter* adapterBehind(Entity::NotifieeConst const& notifiee) {
    auto* const reactor = notifiee.zymRawReactor();
    return reactor ? reactor->asStreamAdapter() : nullptr;
}

// An adapter without an Out, or whose Out has no reverse log, counts as having no live input.
bool hasLiveInput(Adapter const& adapter) {
    auto const& out = adapter.nboAttrLogOut();
    return out && out->reverseLog() && out->reverseLog()->isLive();
}

} // namespace

Ptr<Adapter> Entity::zymNboAttrLogSaIs(Zym_BitSet, unsigned, Ptr<Out> const&, PtrInterface*) {
    throwRangeException(fullName() + " is of a type without an attribute log");
}

// Takes the first notifiee that fits, in list order. A null `out` names no link, so only an
// adapter with a unified entity id and live input will do then, and the result is null if there is
// none.
Ptr<Adapter> Entity::zymNboAttrLogSa(Ptr<Out const> const& out) {
    for (auto const* at = notifiees_.head(); at; at = notifiees_.next(*at)) {
        auto* const candidate = adapterBehind(*at);
        if (!candidate)
            continue;
        if (candidate->nboAttrLogOut() == out)
            return candidate;
        if (!out) {
            if (candidate->hasUnifiedEntityId() && hasLiveInput(*candidate))
                return candidate;
            continue;
        }
        auto const* const demuxer = out->demuxer();
        if (!demuxer)
            return nullptr;
        // The candidate serves another Out, but its id may be registered on this link too. There
        // it can belong to a different entity, so the adapter found counts only if its notifier is
        // this one.
        auto* const sameId = demuxer->reactor(candidate->entityId());
        if (sameId && sameId->zymNotifierEntity() == this)
            return sameId;
    }
    // An adapter whose notification is off has left the list, but is still the entity's on `out`:
    // whoever misses it here attaches a second one to the same link.
    Adapter* quiet = nullptr;
    if (out)
        forEachStreamAdapter([&](Adapter& adapter) {
            if (!quiet && adapter.nboAttrLogOut() == out)
                quiet = &adapter;
        });
    return quiet;
}

Ptr<Adapter const> Entity::zymNboAttrLogSa(Ptr<Out const> const& out) const {
    return const_cast<Entity*>(this)->zymNboAttrLogSa(out);
}

// Looks for another adapter of this entity, never `adapter` itself, with an assigned id and live
// input. It must share the channel of `adapter`; if that has none, a unified entity id is enough.
Ptr<Adapter> Entity::zymNboAttrLogSaForMsgChannel(Ptr<Adapter> const& adapter) const {
    if (!adapter)
        return nullptr;
    auto const& channel = adapter->msgChannel();
    for (auto const* at = notifiees_.head(); at; at = notifiees_.next(*at)) {
        auto* const other = adapterBehind(*at);
        if (!other || !other->entityId().isAssigned() || !hasLiveInput(*other) || other == adapter)
            continue;
        if (other->msgChannel() == channel || (!channel && other->hasUnifiedEntityId()))
            return other;
    }
    return nullptr;
}

// Takes the adapter off the demuxer's table and hands it to the caller. Unlike `Demuxer::drop`, it
// does not itself clear the notifier. Without a demuxer the result is null.
Ptr<Adapter> Entity::zymNboAttrLogSaDel(Ptr<Out const> const& out) {
    auto* const demuxer = out ? out->demuxer() : nullptr;
    auto adapter = demuxer ? zymNboAttrLogSa(out) : nullptr;
    if (adapter)
        demuxer->reactorDel(adapter->entityId());
    return adapter;
}

std::uint64_t Entity::entityId(Ptr<Out const> const& out, bool, bool, bool) const {
    return ValidPtr(out)->connectionEidFor(*this);
}

} // namespace Zym
