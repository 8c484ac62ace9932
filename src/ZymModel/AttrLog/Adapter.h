#pragma once

#include <Zym/NboAttrLog/StreamAdapter.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Entity/Relay.h>

namespace Zym::AttrLog {

template <class E>
using AdapterBase =
    Model::RelayOwner<E, typename E::ZymNboAttrLogSa, typename E::Schema::Base::ZymNboAttrLogSa>;

/// What the stream adapter of `E` adds to that of its base: every operation that is a fold over the
/// type's table. The definitions are in AdapterImpl.h, and are compiled with the type.
template <class E>
class ZYM_API Adapter : public AdapterBase<E> {
public:
    Ptr<NboAttrLog::FlowOut> flowOutIs(Ptr<NboAttrLog::Out> const& out, ConnectDesc const& desc,
                                       bool flag, AttributeId start) override;
    AttributeId handleAttrFlowOut(AttributeId start) override;
    void zymInstantiateSerialize() override;
    void doSerializeOrphan() override;
    void doNotification(AttributeId id, void* key) override;
    void doRemountSelf(Ptr<NboAttrLog::Out> const& out) override;
    /// While input is applied, it also begins or ends a transaction on each collection.
    void syncModeIs(StreamAdapter::SyncMode mode) override;

    void takeArgumentsOf(Entity const& twin) override;
    void handleAttrDeserialization(AttributeId id, StreamAdapter::DeserializationOptions options,
                                   unsigned size, Ptr<NboAttrLog::In> const& in) override;
    void handleAttrTransaction(AttributeId id, StreamAdapter::AttrTransactionType type,
                               unsigned argument) override;

protected:
    /// The adapter of a base type takes the entity; that of the runtime does not.
    template <Model::Derived Own>
    Adapter(Zym_BitSet bits, Ptr<Own> const& entity, unsigned value,
            Ptr<NboAttrLog::Out> const& out, PtrInterface* entry)
        : AdapterBase<E>(bits, entity, value, out, entry) {}
    template <class Own>
    Adapter(Zym_BitSet bits, Ptr<Own> const& /*entity*/, unsigned value,
            Ptr<NboAttrLog::Out> const& out, PtrInterface* entry)
        : AdapterBase<E>(bits, value, out, entry) {}

    /// The body of the constructor of `E`'s adapter.
    void attach(Ptr<E> const& entity);

private:
    void bracketCollections();
};

} // namespace Zym::AttrLog
