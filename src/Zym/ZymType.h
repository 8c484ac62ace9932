#pragma once

#include <Zym/Entity.h>
#include <Zym/NboAttrLog/Wire.h>
#include <Zym/ZymAttr.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace Zym {

class Dir;
class GenericIf;
namespace NboAttrLog {
class In;
}

/// The descriptor of a type: what introspection knows of it, and the way to make its entities and
/// generic interfaces. There is one for each type, and it is never destroyed. An operation that
/// does not apply to the type raises `GenericIf::TypeException`.
class ZYM_API ZymType : public Entity {
public:
    struct ZymTypeFlags {
        bool isEntity = false;
        bool isValue = false;
        bool isEnumType = false;
        bool hasGenericIfSupport = false;
    };

    /// `name()` is the last component of the qualified name. `scope` is not used.
    ZymType(Name name, ZymType* scope, ZymType* baseType, ZymTypeFlags const& flags);

    /// Makes `type` findable under its qualified name.
    static void typeNodeIs(ZymType const* type, Name const& qualifiedName);
    /// Null if no type is registered under that name.
    static ZymType const* typeNode(Name const& qualifiedName);

    /// A new root. It gets no parent, and is not entered in `dir`.
    virtual Ptr<Entity> newEntity(Name const& name, Dir* dir) const;
    /// A new entity from the constructor arguments that stand next in `in`.
    virtual Ptr<Entity> newEntity(Ptr<NboAttrLog::In> const& in, Zym_BitSet bits, unsigned value,
                                  PtrInterface* entry) const;
    /// Has the parent of `child`, a member of the collection `attr`, announce it on `out`.
    virtual void childAttrLogIs(Ptr<ZymAttr const> const& attr, Ptr<PtrInterface> const& child,
                                Ptr<NboAttrLog::Out> const& out) const;
    /// An entity that a record makes known, and its type; either may be missing.
    struct Announced {
        EntityId id;
        ZymType const* type = nullptr;
    };
    /// Reads the payload of a record for an entity of this type, under `attribute`, as that
    /// entity's input reads it, up to the entity id of the member that it announces. None if it
    /// announces none. Raises `RangeException` if the payload ends before the id.
    virtual Announced announcedBy(AttributeId attribute, NboAttrLog::In& in) const;

    /// The key of `entity` in its collection; null for a type whose entities have none.
    virtual Ptr<GenericIf> keyOf(Entity const& entity, bool isConst) const;
    /// For two entities of this type. True if the type has no key.
    virtual bool haveSameKey(Entity const& /*a*/, Entity const& /*b*/) const { return true; }
    using HeldVisitor = std::function<void(Entity const& held, bool isMember)>;
    /// Calls `visit` with each member of `holder`, and with each entity that it refers to.
    virtual void forEachHeld(Entity const& /*holder*/, HeldVisitor const& /*visit*/) const {}
    /// The child of `owner` that two steps of a path name; null if there is none.
    virtual Ptr<Entity> childOf(Entity const& owner, std::string_view collection,
                                std::string_view key) const;

    /// An interface over a copy of the value at `value`, or over the default value for null.
    virtual Ptr<GenericIf> genericIf(void const* value, bool isConst) const;
    /// A writable interface over a new root or value, built from a `GenericIf::List_`.
    virtual Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const;
    /// An interface over what `text` is the text form of.
    virtual Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const;
    /// An interface of this type over `object`; over no entity if that is null or of another type.
    virtual Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const;
    // Without these two, a literal would be taken for the address of a value.
    Ptr<GenericIf> genericIf(char const* text, bool isConst) const;
    Ptr<GenericIf> genericIf(std::nullptr_t, bool isConst) const;

    /// An interface of the object's own type; null for null. The second form gives a const one.
    static Ptr<GenericIf> genericIf(PtrInterface* object, bool isConst);
    static Ptr<GenericIf> genericIf(PtrInterface const* object);

    /// Null for a type without a base.
    ZymType* baseType() const noexcept { return baseType_; }
    ZymType* baseType() noexcept { return counted(baseType_); }
    std::vector<ZymType*> const& derivedTypeQ() const noexcept { return derivedTypes_; }
    void derivedTypeQEnq(Ptr<ZymType> const& type) { derivedTypes_.push_back(type.get()); }

    ZymTypeFlags const& typeFlags() const noexcept { return flags_; }
    void isEntityIs(bool is) noexcept { flags_.isEntity = is; }
    void isValueIs(bool is) noexcept { flags_.isValue = is; }
    void isEnumTypeIs(bool is) noexcept { flags_.isEnumType = is; }
    void hasGenericIfSupportIs(bool has) noexcept { flags_.hasGenericIfSupport = has; }
    std::size_t size() const noexcept { return size_; }
    void sizeIs(std::size_t size) noexcept { size_ = size; }

    /// The attributes by name; never null.
    ZymTypeAttr const* type_Attr() const noexcept { return typeAttr_.get(); }
    ZymTypeAttr* type_Attr() noexcept { return counted(typeAttr_).get(); }
    /// The attributes in the order of their definition, inherited ones first.
    std::vector<Ptr<ZymAttr>> const& attributeQ() const noexcept { return attributes_; }
    /// Appends `attr`, which displaces any attribute of the same name.
    void attributeQEnq(Ptr<ZymAttr> const& attr);

    std::vector<Name> const& constructorArgNameQ() const noexcept { return argumentNames_; }
    std::vector<Name> const& constructorArgTypeQ() const noexcept { return argumentTypes_; }
    void constructorArgNameQEnq(Name name) { argumentNames_.push_back(std::move(name)); }
    void constructorArgTypeQEnq(Name type) { argumentTypes_.push_back(std::move(type)); }

    /// These two may be null.
    ZymAttr const* valAttr() const noexcept { return valAttr_.get(); }
    void valAttrIs(ZymAttr* attr) noexcept { valAttr_ = attr; }
    ZymAttr const* defaultCollection() const noexcept { return defaultCollection_.get(); }
    void defaultCollectionIs(Ptr<ZymAttr> const& attr) noexcept { defaultCollection_ = attr; }

private:
    ZymType* baseType_;
    ZymTypeFlags flags_;
    std::size_t size_ = 0;
    Ptr<ZymTypeAttr> typeAttr_;
    std::vector<Ptr<ZymAttr>> attributes_;
    std::vector<ZymType*> derivedTypes_;
    std::vector<Name> argumentNames_;
    std::vector<Name> argumentTypes_;
    Ptr<ZymAttr> valAttr_;
    Ptr<ZymAttr> defaultCollection_;
};

/// The names under which the built-in types are registered; empty for any other type.
template <class T>
inline constexpr std::string_view builtinName{};
template <>
inline constexpr std::string_view builtinName<bool> = "bool";
template <>
inline constexpr std::string_view builtinName<unsigned char> = "U8";
template <>
inline constexpr std::string_view builtinName<unsigned> = "U32";
template <>
inline constexpr std::string_view builtinName<unsigned long long> = "U64";
template <>
inline constexpr std::string_view builtinName<double> = "double";
template <>
inline constexpr std::string_view builtinName<String8> = "Zym::String";

/// The descriptor of a built-in type.
template <class T>
struct ZYM_API Builtin {
    static ZymType* _fwkType();
};

} // namespace Zym
