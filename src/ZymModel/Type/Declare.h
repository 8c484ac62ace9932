#pragma once

// All that the header of an entity type needs.

#include <Zym/Text.h>
#include <ZymModel/AttrLog/Declare.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Entity/Entry.h>
#include <ZymModel/Entity/Lookup.h>
#include <ZymModel/Entity/Notifiee.h>
#include <ZymModel/Generic/Box.h>
#include <ZymModel/Value/Enumeration.h>

/// Opens the class of entity type `E` with what every type has. `NotifieeConst` and `Notifiee` are
/// what observers derive from; the other nested classes are plumbing.
#define ZYM_ENTITY_MEMBERS(E)                                                                      \
protected:                                                                                         \
    ~E() override;                                                                                 \
                                                                                                   \
public:                                                                                            \
    class NotifieeConst;                                                                           \
    class Notifiee;                                                                                \
    class ZymNboAttrLogSa;                                                                         \
    class ZYM_HIDDEN GenericIf_;                                                                   \
    class ZYM_HIDDEN _Type;                                                                        \
    struct Schema;                                                                                 \
    static Zym::ZymType* _fwkType();                                                               \
    Zym::ZymType* fwkType() const override;                                                        \
    Zym::String8 attributeString(Zym::AttributeId id) const override;                              \
    void zeroReferencesIs(bool) override;                                                          \
    bool zymHasAttrLogInterface() const override { return true; }                                  \
    Zym::Ptr<Zym::Entity::ZymNboAttrLogSa> zymNboAttrLogSaIs(                                      \
        Zym::Zym_BitSet bits, unsigned value, Zym::Ptr<Zym::NboAttrLog::Out> const& out,           \
        Zym::PtrInterface* entry) override

/// Lets the entities of a type be members of a collection, under `key`.
#define ZYM_COLLECTION_MEMBER(key)                                                                 \
    auto const& fwkKey() const noexcept { return key; }                                            \
    Zym::BucketLink zymBucketLink

/// Closes the header of a type: `E::Notifiee` and the stream adapter. For `NAMES`, see
/// ZymModel/AttrLog/Declare.h.
#define ZYM_DECLARE_COMPANIONS(E, NAMES)                                                           \
    class ZYM_API E::Notifiee : public Zym::Model::MutableNotifieeOf<E> {};                        \
    ZYM_DECLARE_STREAM_ADAPTER(E, NAMES, ZYM_NO_NAMES, 0)

/// The same for a type whose base has the attributes `INHERITED`.
#define ZYM_DECLARE_DERIVED_COMPANIONS(E, NAMES, INHERITED)                                        \
    class ZYM_API E::Notifiee : public Zym::Model::MutableNotifieeOf<E> {};                        \
    ZYM_DECLARE_STREAM_ADAPTER(E, NAMES, INHERITED, 1)
