#pragma once

// Resynchronising a collection: a begin marks every member, the peer's records unmark those that it
// has, and the end deletes the rest.

#include <ZymModel/AttrLog/Announcement.h>

namespace Zym::AttrLog {

/// Notes a marker in the entity's flow-in, which a begin opens.
ZYM_API void trackTransaction(Sa& sa, AttributeId id, StreamAdapter::AttrTransactionType type);

inline bool hasFlowInFor(Sa const& sa, AttributeId id) noexcept {
    auto const* const demuxer = sa.streamDemuxer();
    auto const* const flowIn = demuxer ? demuxer->flowIn(sa.entityId()) : nullptr;
    return flowIn && flowIn->concerns(id);
}

/// The mark of a child is a flag of its adapter on the stream; without an adapter it counts as
/// marked. Entries and pins carry their own.
template <Model::AnyCollection A>
class Mark {
public:
    Mark(Sa const& sa, typename A::Stored& stored) {
        if constexpr (A::kind == Model::Kind::children)
            adapter_ = adapterOn(stored, sa.nboAttrLogOut());
        else if constexpr (A::kind == Model::Kind::pins)
            object_ = stored.value();
        else
            object_ = &stored;
    }

    void set() const noexcept {
        if (adapter_)
            adapter_->zym_bitSet().flagIs(Flag::resyncMarked, true);
        else if (object_)
            object_->zymMarkedForDeletionIs(true);
    }
    bool isSet() const noexcept {
        return adapter_ ? adapter_->hasFlag(Flag::resyncMarked)
                        : !object_ || object_->zymMarkedForDeletion();
    }

private:
    Ptr<Sa> adapter_;
    Ptr<PtrInterface> object_;
};

template <Model::AnyCollection A>
void resynchronise(Sa& sa, typename A::Owner& owner, StreamAdapter::AttrTransactionType type) {
    // Observers of a deletion may change the collection, so walk it until a walk leaves it alone.
    for (bool changed = true; changed;) {
        auto const before = A::read(owner).version();
        for (auto at = A::of(owner).begin(); at; ++at) {
            Mark<A> const mark(sa, *at.member());
            if (type == StreamAdapter::transactionBegin) {
                mark.set();
            } else if (type == StreamAdapter::transactionEnd && mark.isSet()) {
                Sa::IsActiveAnchor const noEcho(sa);
                (owner.*A::remover)(at.member()->fwkKey());
            }
        }
        changed = A::read(owner).version() != before;
    }
}

} // namespace Zym::AttrLog
