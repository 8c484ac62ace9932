#pragma once

// Stamps out the generic interface of an entity type and its relay. For `NAMES`, see
// ZymModel/AttrLog/Declare.h.

#include <ZymModel/Generic/EntityInterface.h>

#define ZYM_GENERIC_CALLBACK(E, Form, Attr, attr) ZYM_GENERIC_CALLBACK_##Form(E, Attr)
#define ZYM_GENERIC_CALLBACK_Single(E, Attr)                                                       \
    void on##Attr() { heard<E::Schema::Attr>(); }
#define ZYM_GENERIC_CALLBACK_References(E, Attr)                                                   \
    void on##Attr(E::Schema::Attr::Key const& key) { heard<E::Schema::Attr>(key); }                \
    void on##Attr() { onAttribute(E::Schema::Attr::id); }
#define ZYM_GENERIC_CALLBACK_String ZYM_GENERIC_CALLBACK_Single
#define ZYM_GENERIC_CALLBACK_Values ZYM_GENERIC_CALLBACK_References
#define ZYM_GENERIC_CALLBACK_Children ZYM_GENERIC_CALLBACK_References

// Unlike a stream adapter's, this relay hands on the keyless callback of a collection too.
#define ZYM_GENERIC_RELAY_CALLBACK(E, Form, Attr, attr) ZYM_GENERIC_RELAY_CALLBACK_##Form(E, Attr)
#define ZYM_GENERIC_RELAY_CALLBACK_Single ZYM_RELAY_CALLBACK_Single
#define ZYM_GENERIC_RELAY_CALLBACK_References(E, Attr)                                             \
    ZYM_RELAY_CALLBACK_Single(E, Attr)                                                             \
    ZYM_RELAY_CALLBACK_References(E, Attr)
#define ZYM_GENERIC_RELAY_CALLBACK_String ZYM_GENERIC_RELAY_CALLBACK_Single
#define ZYM_GENERIC_RELAY_CALLBACK_Values ZYM_GENERIC_RELAY_CALLBACK_References
#define ZYM_GENERIC_RELAY_CALLBACK_Children ZYM_GENERIC_RELAY_CALLBACK_References

/// At global scope: `E::GenericIf_`, which derives from `Base`. `INHERITED` lists the attributes of
/// `E`'s base type.
#define ZYM_DEFINE_GENERIC_IF(E, Base, NAMES, INHERITED)                                           \
    class ZYM_HIDDEN E::GenericIf_ : public Zym::Generic::EntityInterface<E, Base> {               \
    public:                                                                                        \
        class GenericIf_Adapter_;                                                                  \
        GenericIf_(Zym::Ptr<E> const& entity, bool isConst);                                       \
        INHERITED(ZYM_GENERIC_CALLBACK, E)                                                         \
        NAMES(ZYM_GENERIC_CALLBACK, E)                                                             \
    };                                                                                             \
    class E::GenericIf_::GenericIf_Adapter_ final : public Zym::Model::Relay<E, E::GenericIf_> {   \
        using Owner = E::GenericIf_;                                                               \
                                                                                                   \
    public:                                                                                        \
        GenericIf_Adapter_(Zym::Ptr<E> const& entity, Zym::Ptr<Owner> const& owner)                \
            : Relay(entity, owner) {}                                                              \
        static auto GenericIf_Adapter_Is(Zym::Ptr<E> const& entity,                                \
                                         Zym::Ptr<Owner> const& owner) {                           \
            return Zym::make<GenericIf_Adapter_>(entity, owner);                                   \
        }                                                                                          \
        INHERITED(ZYM_GENERIC_RELAY_CALLBACK, E)                                                   \
        NAMES(ZYM_GENERIC_RELAY_CALLBACK, E)                                                       \
    };                                                                                             \
    inline E::GenericIf_::GenericIf_(Zym::Ptr<E> const& entity, bool isConst)                      \
        : Zym::Generic::EntityInterface<E, Base>(entity, isConst) {                                \
        attach(entity);                                                                            \
    }
