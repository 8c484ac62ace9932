#pragma once

// Stamps out, as one-line forwarders, the named plumbing of a type's stream adapter and flow.
//
// A type lists its logged attributes once, in a macro `NAMES(X, E)` of lines
// `X(E, Form, Attr, attr)`. `Attr` is the attribute's line in the table, and `Form` one of Single,
// String, References, Values and Children, which stands for pins too.

#include <ZymModel/AttrLog/Adapter.h>
#include <ZymModel/AttrLog/Flow.h>

#define ZYM_NO_NAMES(X, E)

#define ZYM_KEY(E, Attr) E::Schema::Attr::Key
#define ZYM_ELEMENT(E, Attr) E::Schema::Attr::Element
#define ZYM_CHILD_ADAPTER(E, Attr) Zym::Ptr<E::Schema::Attr::Member::ZymNboAttrLogSa>

// The adapter. `zymReact` is how the folds reach a virtual reactor.

#define ZYM_ADAPTER_MEMBERS(E, Form, Attr, attr) ZYM_ADAPTER_MEMBERS_##Form(E, Attr, attr)
#define ZYM_ADAPTER_MEMBERS_Single(E, Attr, attr)                                                  \
    virtual void on##Attr();                                                                       \
    void zymReact(E::Schema::Attr) { on##Attr(); }
#define ZYM_ADAPTER_MEMBERS_String(E, Attr, attr)                                                  \
    ZYM_ADAPTER_MEMBERS_Single(E, Attr, attr)                                                      \
    bool zymHandle##Attr##Serialize();
#define ZYM_ADAPTER_MEMBERS_Keyed(E, Attr)                                                         \
    virtual void on##Attr(ZYM_KEY(E, Attr) key);                                                   \
    void zymReact(E::Schema::Attr, ZYM_KEY(E, Attr) const& key) { on##Attr(key); }                 \
    bool zymHandle##Attr##SerializeColl();
#define ZYM_ADAPTER_MEMBERS_Values(E, Attr, attr)                                                  \
    ZYM_ADAPTER_MEMBERS_Keyed(E, Attr)                                                             \
    void zymHandle##Attr##SerializeSing(ZYM_KEY(E, Attr) key, ZYM_ELEMENT(E, Attr) const& value,   \
                                        bool deleted);
#define ZYM_ADAPTER_MEMBERS_References(E, Attr, attr)                                              \
    ZYM_ADAPTER_MEMBERS_Keyed(E, Attr)                                                             \
    void zymHandle##Attr##SerializeSing(ZYM_KEY(E, Attr) key, ZYM_ELEMENT(E, Attr) const& member);
#define ZYM_ADAPTER_MEMBERS_Children(E, Attr, attr)                                                \
    ZYM_ADAPTER_MEMBERS_References(E, Attr, attr)                                                  \
    ZYM_CHILD_ADAPTER(E, Attr)                                                                     \
    attr##NboAttrLogAdapterIs(Zym::Zym_BitSet bits, ZYM_ELEMENT(E, Attr) const& child,             \
                              unsigned value, Zym::Ptr<Zym::NboAttrLog::Out> const& unused,        \
                              Zym::PtrInterface* entry);                                           \
    ZYM_CHILD_ADAPTER(E, Attr) attr##NboAttrLogAdapterDel(ZYM_ELEMENT(E, Attr) const& child);      \
    ZYM_CHILD_ADAPTER(E, Attr)                                                                     \
    attr##NboAttrLogAdapter(Zym::Ptr<E::Schema::Attr::Member const> const&) const {                \
        return nullptr;                                                                            \
    }

// Its relay.

#define ZYM_RELAY_CALLBACK(E, Form, Attr, attr) ZYM_RELAY_CALLBACK_##Form(E, Attr)
#define ZYM_RELAY_CALLBACK_Single(E, Attr)                                                         \
    void on##Attr() override {                                                                     \
        if (auto const owner = zymReactorAdapter())                                                \
            owner->Owner::on##Attr();                                                              \
    }
#define ZYM_RELAY_CALLBACK_References(E, Attr)                                                     \
    using E::Notifiee::on##Attr;                                                                   \
    void on##Attr(ZYM_KEY(E, Attr) key) override {                                                 \
        if (auto const owner = zymReactorAdapter())                                                \
            owner->Owner::on##Attr(std::move(key));                                                \
    }
#define ZYM_RELAY_CALLBACK_String ZYM_RELAY_CALLBACK_Single
#define ZYM_RELAY_CALLBACK_Values ZYM_RELAY_CALLBACK_References
#define ZYM_RELAY_CALLBACK_Children ZYM_RELAY_CALLBACK_References

// Its flow.

#define ZYM_BIT_SETTER(E, Form, Attr, attr) ZYM_BIT_SETTER_##Form(E, Attr)
#define ZYM_BIT_SETTER_Single(E, Attr)                                                             \
    void zymIs##Attr##DirtyIs(bool dirty) { bitIs(Zym::AttrLog::bitOf<E::Schema::Attr>, dirty); }
#define ZYM_BIT_SETTER_References(E, Attr)                                                         \
    void zym##Attr##HasSyncedIs(bool synced) {                                                     \
        bitIs(Zym::AttrLog::bitOf<E::Schema::Attr>, synced);                                       \
    }
#define ZYM_BIT_SETTER_String ZYM_BIT_SETTER_Single
#define ZYM_BIT_SETTER_Values ZYM_BIT_SETTER_References
#define ZYM_BIT_SETTER_Children ZYM_BIT_SETTER_References

#define ZYM_DIRTY_KEYS(E, Form, Attr, attr) ZYM_DIRTY_KEYS_##Form(E, Attr)
#define ZYM_DIRTY_KEYS_Single(E, Attr)
#define ZYM_DIRTY_KEYS_References(E, Attr)                                                         \
    using ZymZymIs##Attr##Dirty = Zym::AttrLog::DirtyKey<ZYM_KEY(E, Attr)>;                        \
    Zym::AttrLog::DirtyKeys<ZYM_KEY(E, Attr)>& zymIs##Attr##Dirty() {                              \
        return dirtyKeys<E::Schema::Attr>();                                                       \
    }                                                                                              \
    Zym::Ptr<ZymZymIs##Attr##Dirty> newZymIs##Attr##Dirty(ZYM_KEY(E, Attr) const& key,             \
                                                          bool dirty) {                            \
        return zymIs##Attr##Dirty().newDirty(key, dirty);                                          \
    }                                                                                              \
    void zymIs##Attr##DirtyIs(ZYM_KEY(E, Attr) const& key, bool dirty) {                           \
        zymIs##Attr##Dirty().dirtyIs(key, dirty);                                                  \
    }                                                                                              \
    bool zymIs##Attr##DirtyDel(ZYM_KEY(E, Attr) const& key) {                                      \
        return zymIs##Attr##Dirty().dirtyDel(key);                                                 \
    }                                                                                              \
    bool zymIs##Attr##DirtyDel(Zym::AttrLog::DirtyKeys<ZYM_KEY(E, Attr)>::Iterator& it) {          \
        return zymIs##Attr##Dirty().removeEntry(it.member().get());                                \
    }
#define ZYM_DIRTY_KEYS_String ZYM_DIRTY_KEYS_Single
#define ZYM_DIRTY_KEYS_Values ZYM_DIRTY_KEYS_References
#define ZYM_DIRTY_KEYS_Children ZYM_DIRTY_KEYS_References

/// `E::ZymNboAttrLogSa`, its relay and its flow. `INHERITED` lists the attributes of the base type,
/// and `depth`, 0 or 1, numbers the flow's word of bits.
#define ZYM_DECLARE_STREAM_ADAPTER(E, NAMES, INHERITED, depth)                                     \
    class ZYM_API E::ZymNboAttrLogSa : public Zym::AttrLog::Adapter<E> {                           \
    public:                                                                                        \
        class FlowOut;                                                                             \
        class ZymNboAttrLogSaAdapter_;                                                             \
        ZymNboAttrLogSa(Zym::Zym_BitSet bits, Zym::Ptr<E> const& entity, unsigned value,           \
                        Zym::Ptr<Zym::NboAttrLog::Out> const& out, Zym::PtrInterface* entry);      \
        Zym::Ptr<FlowOut> flowOut() const;                                                         \
        NAMES(ZYM_ADAPTER_MEMBERS, E)                                                              \
    protected:                                                                                     \
        ~ZymNboAttrLogSa() override;                                                               \
    };                                                                                             \
    class ZYM_API E::ZymNboAttrLogSa::FlowOut : public Zym::AttrLog::Flow<E> {                     \
    public:                                                                                        \
        struct ZymDirtyBitSet##depth : Zym::AttrLog::DirtyBitSet {                                 \
            NAMES(ZYM_BIT_SETTER, E)                                                               \
        };                                                                                         \
        using Zym::AttrLog::Flow<E>::Flow;                                                         \
        ZymDirtyBitSet##depth zymDirtyBitSet##depth() { return {bits()}; }                         \
        NAMES(ZYM_DIRTY_KEYS, E)                                                                   \
    protected:                                                                                     \
        ~FlowOut() override;                                                                       \
    };                                                                                             \
    class ZYM_API E::ZymNboAttrLogSa::ZymNboAttrLogSaAdapter_                                      \
        : public Zym::Model::Relay<E, E::ZymNboAttrLogSa> {                                        \
        using Owner = E::ZymNboAttrLogSa;                                                          \
                                                                                                   \
    public:                                                                                        \
        ZymNboAttrLogSaAdapter_(Zym::Ptr<E> const& entity, Zym::Ptr<Owner> const& owner);          \
        static Zym::Ptr<ZymNboAttrLogSaAdapter_>                                                   \
        ZymNboAttrLogSaAdapter_Is(Zym::Ptr<E> const& entity, Zym::Ptr<Owner> const& owner);        \
        INHERITED(ZYM_RELAY_CALLBACK, E)                                                           \
        NAMES(ZYM_RELAY_CALLBACK, E)                                                               \
    protected:                                                                                     \
        ~ZymNboAttrLogSaAdapter_() override;                                                       \
    }
