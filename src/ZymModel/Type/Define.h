#pragma once

// All that the source file of a type needs. The macros define what those of Declare.h declared.

#include <ZymModel/AttrLog/Define.h>
#include <ZymModel/Entity/Collection.h>
#include <ZymModel/Generic/Define.h>
#include <ZymModel/Generic/ValueInterfaces.h>
#include <ZymModel/Type/Descriptor.h>

#include <ostream>

/// At global scope: exports the parser of a whole text of type `T`.
#define ZYM_DEFINE_PARSER(T)                                                                       \
    template T Zym::strepToValue(Zym::String8 const&, std::add_pointer_t<T>)

/// At global scope, after the type's `ZYM_DEFINE_GENERIC_IF`. `registerSchema` is the registration
/// function of its schema.
#define ZYM_DEFINE_ENTITY(Namespace, E, NAMES, registerSchema)                                     \
    namespace Namespace {                                                                          \
    class ZYM_HIDDEN E::_Type final : public Zym::Model::EntityDescriptor<E> {};                   \
    E::~E() { Zym::Model::tearDown(*this); }                                                       \
    Zym::ZymType* E::_fwkType() { return Zym::Model::singleton<_Type>(registerSchema); }           \
    Zym::ZymType* E::fwkType() const { return _fwkType(); }                                        \
    Zym::String8 E::attributeString(Zym::AttributeId id) const {                                   \
        return Zym::Model::attributeString(*this, id);                                             \
    }                                                                                              \
    void E::zeroReferencesIs(bool) { Zym::Model::notifyZeroReferences(*this); }                    \
    ZYM_DEFINE_STREAM_ADAPTER(E, NAMES)                                                            \
    }                                                                                              \
    template class Zym::AttrLog::Adapter<Namespace::E>;                                            \
    template class Zym::AttrLog::Flow<Namespace::E>;                                               \
    template Zym::Ptr<Namespace::E> Zym::sequenceToValue(                                          \
        Zym::TextPosition&, Zym::TextPosition const&, Zym::Ptr<Namespace::E>*);                    \
    ZYM_DEFINE_PARSER(Zym::Ptr<Namespace::E>)

/// In the namespace of enumeration `Scope Enum`. `Prefix` starts the name of its descriptor class.
#define ZYM_DEFINE_ENUM(Scope, Prefix, Enum, registerSchema)                                       \
    class ZYM_HIDDEN Scope Enum##_GenericIf_ final                                                 \
        : public Zym::Generic::EnumInterface<Scope Enum> {                                         \
        using EnumInterface::EnumInterface;                                                        \
    };                                                                                             \
    class Prefix##Enum##__Type final                                                               \
        : public Zym::Model::ValueDescriptor<Scope Enum##_GenericIf_> {};                          \
    Zym::ZymType* Scope _fwkType_##Enum() {                                                        \
        return Zym::Model::singleton<Prefix##Enum##__Type>(registerSchema);                        \
    }                                                                                              \
    auto Scope Enum##Instance(unsigned number)->Enum {                                             \
        return static_cast<Enum>(Zym::Model::enumTable<Enum>.fromNumber(number));                  \
    }                                                                                              \
    auto Scope Enum##Instance(Zym::String8 name)->Enum {                                           \
        return static_cast<Enum>(Zym::Model::enumTable<Enum>.fromName(name));                      \
    }                                                                                              \
    Zym::String8 stringValue(Scope Enum value) {                                                   \
        return Zym::Model::enumTable<Scope Enum>.nameOf(value);                                    \
    }                                                                                              \
    Zym::String8 valueToStrep(Scope Enum const& value) { return "'" + stringValue(value) + "'"; }  \
    std::ostream& operator<<(std::ostream& stream, Scope Enum const& value) {                      \
        return stream << stringValue(value);                                                       \
    }                                                                                              \
    Scope Enum sequenceToValue(Zym::TextPosition& position, Zym::TextPosition const& end,          \
                               Scope Enum*) {                                                      \
        return Scope Enum##Instance(                                                               \
            Zym::sequenceToValue(position, end, static_cast<Zym::String8*>(nullptr)));             \
    }
