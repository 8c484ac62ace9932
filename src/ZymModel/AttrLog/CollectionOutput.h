#pragma once

// Sending a collection: first whole, between two transaction markers, then its dirty keys. Both
// stop where the stream fills or an id is missing, and go on from there.

#include <ZymModel/AttrLog/MemberOutput.h>

namespace Zym::AttrLog {

template <Model::AnyCollection A>
bool writeStored(Sa& sa, typename A::Map::IteratorConst const& at) {
    return writeStored<A>(sa, at.member()->fwkKey(), at.member().get());
}

template <Model::AnyCollection A>
void endTransfer(Sa& sa, Flow<typename A::Owner>& flow) {
    flow.bits().bitIs(bitOf<A>, true);
    sa.sendTransactionMarker(A::id, StreamAdapter::transactionEnd, 0);
}

enum class Transfer { interrupted, stoppedAtEnd, complete };

template <Model::AnyCollection A>
Transfer writeMembers(Sa& sa, Flow<typename A::Owner>& flow, typename A::Map const& map) {
    using Iterator = typename A::Map::IteratorConst;
    auto const bookmark = flow.template takeResumePoint<typename A::Key>(A::id);
    if (!bookmark)
        sa.sendTransactionMarker(A::id, StreamAdapter::transactionBegin, 0);

    for (auto at = bookmark ? Iterator(map, *bookmark) : Iterator(map); at;) {
        // A member that was put off stays the current one: the end marker would delete it.
        bool const written = writeStored<A>(sa, at) && !flow.isBlocked();
        if (written)
            ++at;
        if (written && sa.continueFlowOut())
            continue;
        if (!at)
            return Transfer::stoppedAtEnd;
        flow.bookmarkIs(A::id, at.key());
        return Transfer::interrupted;
    }
    return Transfer::complete;
}

template <Model::AnyCollection A>
bool writeDirtyKeys(Sa& sa, Flow<typename A::Owner>& flow, typename A::Owner& owner) {
    auto& keys = flow.template dirtyKeys<A>();
    for (auto at = keys.begin(); at; ++at) {
        if (!sa.continueFlowOut() || !writeKey<A>(sa, A::read(owner), at.key()) || flow.isBlocked())
            return false;
        keys.removeEntry(at.member().get());
    }
    return true;
}

/// `zymHandle<Attr>SerializeColl()`: answers whether the collection needs nothing more for now.
template <Model::AnyCollection A>
bool writeCollection(Sa& sa) {
    if (auto const gate = gateOf<A>(sa); gate != Gate::open)
        return gate != Gate::busy;
    Ptr const owner(ownerOf<A>(sa));
    Ptr const flow(flowOf<A>(sa));
    if (!flow) {
        for (auto at = A::of(*owner).begin(); at; ++at)
            writeStored<A>(sa, at);
        return true;
    }

    // A transfer that has begun is finished whatever the bits say now: its end deletes what it
    // lacks.
    bool const isUnderWay = flow->interruptedAttrId() == A::id;
    bool const synced = !isUnderWay && flow->bits().has(bitOf<A>);
    if (isUnderWay || (!synced && flow->takesTransfers())) {
        auto const transfer = writeMembers<A>(sa, *flow, A::of(*owner));
        if (transfer == Transfer::interrupted)
            return false;
        if (transfer == Transfer::stoppedAtEnd) {
            endTransfer<A>(sa, *flow);
            return flow->template dirtyKeys<A>().empty();
        }
    }
    if (flow->attrId() != A::id)
        return true;
    if (!synced)
        endTransfer<A>(sa, *flow);
    return writeDirtyKeys<A>(sa, *flow, *owner);
}

} // namespace Zym::AttrLog
