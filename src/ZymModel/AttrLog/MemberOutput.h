#pragma once

// The reactors of collections: one member, or its deletion, is written or owed.

#include <ZymModel/AttrLog/Announcement.h>
#include <ZymModel/Entity/Lookup.h>

namespace Zym::AttrLog {

/// The bits that the adapter of `member` gets from its parent's.
ZYM_API Zym_BitSet bitsForMember(Sa const& parent, Entity& member);

/// For a child that the parent's input has just announced: binds its adapter to the entity id that
/// stands next in that input.
ZYM_API void bindAnnouncedChild(Sa& parent, Entity& child);

/// `child` has been announced. It owes its state as well, unless the peer has that, or the
/// announcement says all.
ZYM_API void followAnnouncement(Sa& parent, Ptr<Sa> const& child, bool isFresh);

/// Whether an entity that is made from the same arguments is the same in every attribute.
template <class E>
bool isFresh(E const& entity) {
    return !entity.zymMayHaveChanged() && // `new<Attr>` counts no change.
           !anyOf(select(Model::EveryAttribute<E>(), Model::isCollection),
                  [&]<class A>(A) { return !A::of(entity).empty(); });
}

/// Writes the record of a member that is there, and answers false if its flow is blocked instead.
template <class A>
bool writePresentMember(Sa& sa, typename A::Key const& key, typename A::Element const& member) {
    return writeOrBlock(sa, A::id, [&] {
        if constexpr (Model::OwningCollection<A>)
            followAnnouncement(
                sa, announce<A>(sa, bitsForMember(sa, *member), member, 1, sa.msgChannel().get()),
                isFresh(*member));
        else if constexpr (A::kind == Model::Kind::references)
            writeValuesRecord(sa.nboAttrLogOut(), headerOf(sa, A::id), key, member);
        else
            writeValuesRecord(sa.nboAttrLogOut(), headerOf(sa, A::id), member);
    });
}

/// `zymHandle<Attr>SerializeSing(...)`: answers false if the member's key has been made dirty.
template <Model::AnyCollection A>
bool writeMember(Sa& sa, typename A::Key const& key, typename A::Element const& member,
                 bool deleted) {
    auto const gate = enterReactor<A>(sa);
    if constexpr (Model::OwningCollection<A>) {
        if (gate == Gate::applying && !deleted)
            bindAnnouncedChild(sa, *member);
    }
    if (gate != Gate::open)
        return true;

    if (writesNow(sa, A::id, true)) {
        if (auto* const flow = flowOf<A>(sa); flow && !sa.hasFlag(Flag::flowControlled))
            flow->template dirtyKeys<A>().dirtyDel(key);
        auto const writeDeletion = [&] {
            writeValuesRecord(sa.nboAttrLogOut(), headerOf(sa, -A::id), key);
        };
        if (deleted ? writeOrBlock(sa, A::id, writeDeletion)
                    : writePresentMember<A>(sa, key, member))
            return true;
    }
    if (auto* const flow = flowOf<A>(sa))
        flow->template dirtyKeys<A>().dirtyIs(key, true);
    return false;
}

/// Writes what is stored under `key`. Nothing, or a null reference, is a deletion.
template <Model::AnyCollection A>
bool writeStored(Sa& sa, typename A::Key const& key, typename A::Stored* stored) {
    auto const member = stored ? A::Map::valueOf(*stored) : typename A::Element();
    if constexpr (isPtr<typename A::Element>)
        return writeMember<A>(sa, key, member, !member);
    else
        return writeMember<A>(sa, key, member, !stored);
}

/// Writes what `map` has under `key` now.
template <Model::AnyCollection A>
bool writeKey(Sa& sa, typename A::Map& map, typename A::Key const& key) {
    return writeStored<A>(sa, key, map.find(key));
}

/// `on<Attr>(key)`
template <Model::AnyCollection A>
void react(Sa& sa, typename A::Key const& key) {
    if (auto* const owner = ownerOf<A>(sa))
        writeKey<A>(sa, A::kind == Model::Kind::values ? A::of(*owner) : A::read(*owner), key);
}

} // namespace Zym::AttrLog
