#pragma once

// How an entity gets its adapter, and the records that tell the peer of it.

#include <ZymModel/AttrLog/Guards.h>
#include <ZymModel/AttrLog/Writer.h>
#include <ZymModel/Value/TypeOf.h>

namespace Zym::AttrLog {

/// The adapter that `entity` has on `out`, if that is one of its own type.
template <class E>
Ptr<typename E::ZymNboAttrLogSa> adapterOn(E& entity, Ptr<Out> const& out) {
    return narrow<typename E::ZymNboAttrLogSa>(entity.zymNboAttrLogSa(out));
}

/// `zymNboAttrLogSaIs(...)`
template <class E>
Ptr<Sa> attachTo(E& entity, Zym_BitSet bits, unsigned value, Ptr<Out> const& out,
                 PtrInterface* entry) {
    using OwnAdapter = typename E::ZymNboAttrLogSa;
    if (auto existing = entity.zymNboAttrLogSa(ValidPtr(out))) {
        if (narrow<OwnAdapter>(existing)) {
            existing->zym_bitSet().notificationFlagsIs(bits);
            return existing;
        }
        entity.zymNboAttrLogSaDel(out);
    }
    return make<OwnAdapter>(bits, &entity, value, out, entry);
}

/// Writes a record with constructor `Arguments` in it. Only a reference among them can interrupt
/// it.
template <class Arguments, class Payload>
void writeArgumentsRecord(Sa& sa, NboAttrLog::MsgHeader const& header, Payload payload) {
    auto const write = [&] { writeRecord(sa.nboAttrLogOut(), header, payload); };
    if constexpr (hasReference(Arguments())) {
        NboAttrLog::Demuxer::WriterScope const writer(sa);
        rewriting(write);
    } else {
        write();
    }
}

template <class E>
void writeTypeNames(Ptr<Out> const& out) {
    out << TypeId{Model::qualifiedNameOf<E>()};
    if constexpr (Model::Derived<E>)
        writeTypeNames<typename E::Schema::Base>(out);
}

template <class E>
void writeCreationRecord(Sa& sa, E& entity) {
    using Arguments = Model::ConstructorArguments<E>;
    auto const& out = sa.nboAttrLogOut();
    writeArgumentsRecord<Arguments>(sa, {NboAttrLog::linkEntityId, AttrId::creation}, [&] {
        out->currentPayloadSectionIs(Out::typeNames);
        writeTypeNames<E>(out);
        out->currentPayloadSectionIs(Out::constructorArguments);
        writeValues(out, entity, Arguments());
        out->currentPayloadSectionIs(Out::ownEntityId);
        out << sa.entityId();
    });
}

template <class A>
using ChildAdapter = typename A::Member::ZymNboAttrLogSa;

/// `<attr>NboAttrLogAdapterIs(...)`: makes or refreshes the adapter of `child`, and announces it.
template <Model::OwningCollection A>
Ptr<ChildAdapter<A>> announce(Sa& parent, Zym_BitSet bits, typename A::Element const& child,
                              unsigned value, PtrInterface* entry) {
    using Arguments = Model::InstantiationArguments<typename A::Member>;
    ValidPtr const out(parent.nboAttrLogOut());
    auto adapter = adapterOn(*ValidPtr(child), out);
    if (adapter) {
        adapter->zym_bitSet().notificationFlagsIs(bits);
        adapter->zymOnInit(); // Whoever attached it need not have given it to the link.
        if (adapter->hasFlag(Flag::noAnnouncement))
            return adapter;
        if (adapter->awaitsRelease())
            throw EntityIdUnavailableException(String8(child->name()) + " is being released");
    } else {
        adapter = make<ChildAdapter<A>>(bits, child, value, out, entry);
        adapter->zymOnInit();
    }

    auto header = headerOf(parent, A::id);
    header.code = NboAttrLog::RecordCode::announcement;
    writeArgumentsRecord<Arguments>(parent, header, [&] {
        writeValues(out, *child, Arguments());
        out << adapter->entityId();
    });
    return adapter;
}

/// `childAttrLogIs(...)`. Does nothing unless `child` is a member of an `A` that is on `out`.
template <Model::OwningCollection A>
void announceOnRequest(Ptr<PtrInterface> const& child, Ptr<Out> const& out) {
    auto const member = narrow<typename A::Member>(child);
    auto const owner = member ? narrow<typename A::Owner>(member->parent()) : nullptr;
    auto const parent = owner ? adapterOn(*owner, out) : nullptr;
    if (parent && parent->nboAttrLogOut())
        announce<A>(*parent, parent->zym_bitSet().notificationFlags().without(Flag::notInherited),
                    member, 1, parent->msgChannel().get());
}

/// `<attr>NboAttrLogAdapterDel(child)`
template <Model::OwningCollection A>
Ptr<ChildAdapter<A>> remountChild(Sa& parent, typename A::Element const& child) {
    auto adapter = child ? adapterOn(*child, parent.nboAttrLogOut()) : nullptr;
    if (adapter)
        adapter->doRemountSelf(nullptr);
    return adapter;
}

} // namespace Zym::AttrLog
