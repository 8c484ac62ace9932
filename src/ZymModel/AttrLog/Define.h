#pragma once

// Defines the forwarders that Declare.h declares.

#include <ZymModel/AttrLog/AdapterImpl.h>
#include <ZymModel/AttrLog/Declare.h>

#define ZYM_DEFINE_MEMBERS(E, Form, Attr, attr) ZYM_DEFINE_MEMBERS_##Form(E, Attr, attr)
#define ZYM_DEFINE_MEMBERS_Single(E, Attr, attr)                                                   \
    void E::ZymNboAttrLogSa::on##Attr() { Zym::AttrLog::react<Schema::Attr>(*this); }
#define ZYM_DEFINE_MEMBERS_String(E, Attr, attr)                                                   \
    ZYM_DEFINE_MEMBERS_Single(E, Attr, attr)                                                       \
    bool E::ZymNboAttrLogSa::zymHandle##Attr##Serialize() {                                        \
        return Zym::AttrLog::writeString<Schema::Attr>(*this);                                     \
    }
#define ZYM_DEFINE_MEMBERS_Keyed(E, Attr)                                                          \
    void E::ZymNboAttrLogSa::on##Attr(ZYM_KEY(E, Attr) key) {                                      \
        Zym::AttrLog::react<Schema::Attr>(*this, key);                                             \
    }                                                                                              \
    bool E::ZymNboAttrLogSa::zymHandle##Attr##SerializeColl() {                                    \
        return Zym::AttrLog::writeCollection<Schema::Attr>(*this);                                 \
    }
#define ZYM_DEFINE_MEMBERS_Values(E, Attr, attr)                                                   \
    ZYM_DEFINE_MEMBERS_Keyed(E, Attr)                                                              \
    void E::ZymNboAttrLogSa::zymHandle##Attr##SerializeSing(                                       \
        ZYM_KEY(E, Attr) key, ZYM_ELEMENT(E, Attr) const& value, bool deleted) {                   \
        Zym::AttrLog::writeMember<Schema::Attr>(*this, key, value, deleted);                       \
    }
#define ZYM_DEFINE_MEMBERS_References(E, Attr, attr)                                               \
    ZYM_DEFINE_MEMBERS_Keyed(E, Attr)                                                              \
    void E::ZymNboAttrLogSa::zymHandle##Attr##SerializeSing(ZYM_KEY(E, Attr) key,                  \
                                                            ZYM_ELEMENT(E, Attr) const& member) {  \
        Zym::AttrLog::writeMember<Schema::Attr>(*this, key, member, !member);                      \
    }
#define ZYM_DEFINE_MEMBERS_Children(E, Attr, attr)                                                 \
    ZYM_DEFINE_MEMBERS_References(E, Attr, attr)                                                   \
    ZYM_CHILD_ADAPTER(E, Attr)                                                                     \
    E::ZymNboAttrLogSa::attr##NboAttrLogAdapterIs(                                                 \
        Zym::Zym_BitSet bits, ZYM_ELEMENT(E, Attr) const& child, unsigned value,                   \
        Zym::Ptr<Zym::NboAttrLog::Out> const&, Zym::PtrInterface* entry) {                         \
        return Zym::AttrLog::announce<Schema::Attr>(*this, bits, child, value, entry);             \
    }                                                                                              \
    ZYM_CHILD_ADAPTER(E, Attr)                                                                     \
    E::ZymNboAttrLogSa::attr##NboAttrLogAdapterDel(ZYM_ELEMENT(E, Attr) const& child) {            \
        return Zym::AttrLog::remountChild<Schema::Attr>(*this, child);                             \
    }

/// In the namespace of `E`. A logged attribute that `NAMES` lacks does not compile.
#define ZYM_DEFINE_STREAM_ADAPTER(E, NAMES)                                                        \
    Zym::Ptr<Zym::Entity::ZymNboAttrLogSa> E::zymNboAttrLogSaIs(                                   \
        Zym::Zym_BitSet bits, unsigned value, Zym::Ptr<Zym::NboAttrLog::Out> const& out,           \
        Zym::PtrInterface* entry) {                                                                \
        return Zym::AttrLog::attachTo(*this, bits, value, out, entry);                             \
    }                                                                                              \
    E::ZymNboAttrLogSa::ZymNboAttrLogSa(Zym::Zym_BitSet bits, Zym::Ptr<E> const& entity,           \
                                        unsigned value, Zym::Ptr<Zym::NboAttrLog::Out> const& out, \
                                        Zym::PtrInterface* entry)                                  \
        : Zym::AttrLog::Adapter<E>(bits, entity, value, out, entry) {                              \
        attach(entity);                                                                            \
    }                                                                                              \
    E::ZymNboAttrLogSa::~ZymNboAttrLogSa() = default;                                              \
    auto E::ZymNboAttrLogSa::flowOut() const->Zym::Ptr<FlowOut> {                                  \
        return static_cast<FlowOut*>(StreamAdapter::flowOut().get());                              \
    }                                                                                              \
    NAMES(ZYM_DEFINE_MEMBERS, E)                                                                   \
    E::ZymNboAttrLogSa::FlowOut::~FlowOut() = default;                                             \
    E::ZymNboAttrLogSa::ZymNboAttrLogSaAdapter_::ZymNboAttrLogSaAdapter_(                          \
        Zym::Ptr<E> const& entity, Zym::Ptr<Owner> const& owner)                                   \
        : Relay(entity, owner, Zym::Flag::outputEnabled) {}                                        \
    E::ZymNboAttrLogSa::ZymNboAttrLogSaAdapter_::~ZymNboAttrLogSaAdapter_() = default;             \
    auto E::ZymNboAttrLogSa::ZymNboAttrLogSaAdapter_::ZymNboAttrLogSaAdapter_Is(                   \
        Zym::Ptr<E> const& entity, Zym::Ptr<Owner> const& owner)                                   \
        ->Zym::Ptr<ZymNboAttrLogSaAdapter_> {                                                      \
        return Zym::make<ZymNboAttrLogSaAdapter_>(entity, owner);                                  \
    }
