#pragma once

// Resynchronising a collection: a begin marks every member, the peer's records unmark those that it
// has, and the end deletes the rest.

#include <ZymModel/AttrLog/Announcement.h>

#include <vector>

namespace Zym::AttrLog {

/// Notes a marker in the entity's flow-in, which a begin opens.
ZYM_API void trackTransaction(Sa& sa, AttributeId id, StreamAdapter::AttrTransactionType type);

inline bool hasFlowInFor(Sa const& sa, AttributeId id) noexcept {
    auto const* const demuxer = sa.streamDemuxer();
    auto const* const flowIn = demuxer ? demuxer->flowIn(sa.entityId()) : nullptr;
    return flowIn && flowIn->concerns(id);
}

/// The mark of a child is a flag of its adapter on the stream. Without an adapter it counts as
/// marked, unless it is this end's own and its announcement is owed. Entries and pins carry their
/// own.
template <Model::AnyCollection A>
class Mark {
public:
    Mark(Sa const& sa, typename A::Stored& stored) {
        if constexpr (A::kind == Model::Kind::children) {
            adapter_ = adapterOn(stored, sa.nboAttrLogOut());
            auto const* const flow = flowOf<A>(sa);
            isOwed_ = !adapter_ && flow && flow->template dirtyKeys<A>().find(stored.fwkKey());
        } else if constexpr (A::kind == Model::Kind::pins) {
            object_ = stored.value();
        } else {
            object_ = &stored;
        }
    }

    void set() const noexcept {
        if (adapter_)
            adapter_->zym_bitSet().flagIs(Flag::resyncMarked, true);
        else if (object_)
            object_->zymMarkedForDeletionIs(true);
    }
    bool isSet() const noexcept {
        if (adapter_)
            return adapter_->hasFlag(Flag::resyncMarked);
        return object_ ? object_->zymMarkedForDeletion() : !isOwed_;
    }

private:
    Ptr<Sa> adapter_;
    Ptr<PtrInterface> object_;
    bool isOwed_ = false;
};

/// Deletes the members that are marked now. What observers make or write meanwhile stays.
template <Model::AnyCollection A>
void deleteMarked(Sa& sa, typename A::Owner& owner) {
    auto const& map = A::of(owner);
    std::vector<Ptr<typename A::Stored>> marked;
    for (auto at = map.begin(); at; ++at)
        if (Mark<A>(sa, *at.member()).isSet())
            marked.push_back(at.member());

    for (auto& held : marked) {
        auto const stored = std::move(held);
        if (map.find(std::as_const(*stored).fwkKey()) != stored.get() ||
            !Mark<A>(sa, *stored).isSet())
            continue;
        Sa::IsActiveAnchor const noEcho(sa);
        (owner.*A::remover)(stored->fwkKey());
    }
}

template <Model::AnyCollection A>
void resynchronise(Sa& sa, typename A::Owner& owner, StreamAdapter::AttrTransactionType type) {
    auto const& map = A::read(owner);
    auto const before = map.version();
    // A walk passes every bucket, and there are at least as many as members.
    if (!map.empty() && type != StreamAdapter::transactionAbort)
        sa.streamDemuxer()->membersWalkedInc(map.buckets());

    if (type == StreamAdapter::transactionBegin)
        for (auto at = map.begin(); at; ++at)
            Mark<A>(sa, *at.member()).set();
    else if (type == StreamAdapter::transactionEnd)
        deleteMarked<A>(sa, owner);

    // A marker counts as two accesses, and as two more if it has changed the collection.
    if (A::read(owner).version() != before) {
        owner.zymCountAccess();
        owner.zymCountAccess();
    }
}

} // namespace Zym::AttrLog
