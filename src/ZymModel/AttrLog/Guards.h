#pragma once

// What every writer decides before it writes: whether it may, and whether to do it now.

#include <Zym/NboAttrLog/Demuxer.h>
#include <ZymModel/AttrLog/Flow.h>
#include <ZymModel/Value/KeptAttributes.h>

namespace Zym::AttrLog {

using Sa = Entity::ZymNboAttrLogSa;
using NboAttrLog::In;
using NboAttrLog::Out;

enum class Gate {
    busy,     ///< Nothing is to be done or touched; what is owed stays owed.
    applying, ///< The change came from this adapter's own input.
    silent,   ///< Nothing is to be written.
    open,
};

/// A read-only adapter raises its error for `attr` here, unless it is converted.
inline Gate gateOf(Sa& sa, AttributeId id, ZymAttr const* attr) {
    if (sa.hasFlag(Flag::syncModeChanging))
        return Gate::busy;
    if (sa.hasFlag(Flag::entityReactorActive))
        return Gate::applying;
    if (sa.handlingFlowInFor(id))
        return Gate::busy;
    if (sa.hasFlag(Flag::resyncMarked | Flag::muted) || !sa.hasFlag(Flag::outputEnabled) ||
        !sa.nboAttrLogOut() || !sa.zymNotifierEntity())
        return Gate::silent;
    if (sa.hasFlag(Flag::readOnly) && !sa.convertedToWritable(false))
        sa.doThrowReadOnly(attr);
    return Gate::open;
}

template <class A>
Gate gateOf(Sa& sa) {
    return gateOf(sa, A::id, Model::KeptAttributes<typename A::Owner>::template of<A>());
}

/// The gate of a reactor. It clears `Flag::entityReactorActive`, as the rules of that bit say.
template <class A>
Gate enterReactor(Sa& sa) {
    sa.wakeFlow();
    auto const gate = gateOf<A>(sa);
    if (gate == Gate::applying)
        sa.zym_bitSet().flagIs(Flag::entityReactorActive, false);
    return gate;
}

/// The adapter's flow. If it has none, it gets one that owes nothing yet and stands at `id`; that
/// fails only without a demultiplexer.
ZYM_API NboAttrLog::FlowOut* openFlow(Sa& sa, AttributeId id);

/// Whether a change of `id` is to be written now. If not, the adapter has a flow to owe it in.
inline bool writesNow(Sa& sa, AttributeId id, bool isMember) {
    bool const room = sa.continueFlowOut();
    if (!sa.hasFlag(Flag::flowControlled))
        return isMember ? sa.prepareImmediateTransmission(id, false) && room
                        : sa.prepareImmediateTransmission(id, !room);
    if (sa.hasFlag(Flag::inFlush) || (room && !sa.hasFlag(Flag::forceDeferral)))
        return true;
    openFlow(sa, id);
    return false;
}

/// Runs `write` until no referenced entity has to go ahead of its record.
template <class Write>
void rewriting(Write write) {
    for (;;) {
        try {
            Expect const interrupted(Exception::attrLogWrite);
            return write();
        } catch (AttrLogRecordException const&) {
        }
    }
}

/// Runs `write` for a record of `id` that refers to entities, and answers whether the record is
/// dealt with. If not, an id was missing: the adapter's flow is blocked, and the caller owes the
/// record. One that is too large, or that refers to an entity that is, is reported to the program
/// instead, for it will never fit.
template <class Write>
bool writeOrBlock(Sa& sa, AttributeId id, Write write) {
    try {
        NboAttrLog::Demuxer::WriterScope const writer(sa);
        rewriting(write);
    } catch (EntityIdUnavailableException const&) {
        sa.nboAttrLogOut()->abandonRecord();
        if (auto* const flow = openFlow(sa, id))
            flow->zymDataBitsIs(flow->zymDataBits() | NboAttrLog::FlowOut::blocked);
        return false;
    } catch (TooLargeException const&) {
        sa.onNotificationException(id);
    }
    return true;
}

// The adapter's entity and flow, as those of the type that owns `A`. Either may be null.

template <class A>
typename A::Owner* ownerOf(Sa const& sa) noexcept {
    return static_cast<typename A::Owner*>(sa.zymNotifierEntity());
}

template <class A>
Flow<typename A::Owner>* flowOf(Sa const& sa) noexcept {
    return static_cast<Flow<typename A::Owner>*>(sa.flowOut().get());
}

/// Calls the reactor of `A` through the adapter's virtual table.
template <class A, class... Key>
void callReactor(Sa& sa, Key const&... key) {
    static_cast<typename A::Owner::ZymNboAttrLogSa&>(sa).zymReact(A(), key...);
}

} // namespace Zym::AttrLog
