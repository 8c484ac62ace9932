#pragma once

#include <Zym/AttributeId.h>
#include <Zym/HashMap.h>

#include <cstdint>
#include <vector>

namespace Zym {

/// The bits of `ZymAttr::AttrFlags::first`: what can be done with an attribute.
namespace AttrAccess {
inline constexpr std::uint32_t readable = 0x1;
inline constexpr std::uint32_t writable = 0x2;
inline constexpr std::uint32_t constructorArgument = 0x8;
inline constexpr std::uint32_t notifying = 0x40;
inline constexpr std::uint32_t data = 0x100;
inline constexpr std::uint32_t virtualOperations = 0x2000;
inline constexpr std::uint32_t declared = 0x20000;
inline constexpr std::uint32_t stored = 0x200000;
inline constexpr std::uint32_t keyedCollection = 0x1800000;
inline constexpr std::uint32_t reference = 0x8000000;
} // namespace AttrAccess

/// The bits of `ZymAttr::AttrFlags::second`: what kind of thing it is.
namespace AttrNature {
inline constexpr std::uint32_t visible = 0x400;
inline constexpr std::uint32_t enumerator = 0x200000;
inline constexpr std::uint32_t variable = 0x1000000;
inline constexpr std::uint32_t instantiating = 0x10000000;
inline constexpr std::uint32_t constant = 0x40000000;
} // namespace AttrNature

/// The bits of `ZymAttr::ZymAttrIntrospectionFlags`.
namespace AttrRole {
inline constexpr unsigned defaultCollection = 0x1;
inline constexpr unsigned field = 0x2;
inline constexpr unsigned operation = 0x8;
inline constexpr unsigned owning = 0x20;
} // namespace AttrRole

/// Describes one attribute, field or enumerator of a type. Its pointers to types hold no count:
/// descriptors are never destroyed.
class ZYM_API ZymAttr : public PtrInterface {
public:
    struct AttrFlags {
        std::uint32_t first = 0;  ///< `AttrAccess` bits.
        std::uint32_t second = 0; ///< `AttrNature` bits.
        friend bool operator==(AttrFlags, AttrFlags) = default;
    };

    /// A set of `AttrRole` bits.
    class ZymAttrIntrospectionFlags {
    public:
        /// Raises `RangeException` for a bit beyond the six that there are.
        ZymAttrIntrospectionFlags(unsigned bits = 0);
        unsigned value() const noexcept { return bits_; }

    private:
        unsigned bits_;
    };

    ZymAttr(Name name, ZymType* owner, ZymType* valueType, AttrFlags flags, AttributeId id);

    Name const& name() const noexcept { return facts_.name; }
    AttributeId id() const noexcept { return facts_.id; }
    AttrFlags flags() const noexcept { return facts_.flags; }
    ZymType* owner() const noexcept { return facts_.owner; }
    /// Of a collection: the type of its members.
    ZymType* valueType() const noexcept { return facts_.valueType; }
    /// Null for an attribute that is no collection.
    ZymType* keyType() const noexcept { return facts_.keyType; }
    void keyTypeIs(ZymType* type) noexcept { facts_.keyType = type; }
    ZymAttrIntrospectionFlags introspectionFlags() const noexcept { return facts_.roles; }
    void introspectionFlagsIs(ZymAttrIntrospectionFlags flags) noexcept { facts_.roles = flags; }

    // Of a collection that owns its members.

    ZymAttr const* keyAttr() const noexcept { return facts_.keyAttr.get(); }
    /// The attribute of a member that is its key.
    Name const& keyAttrName() const noexcept { return facts_.keyAttrName; }
    void keyAttrNameIs(Name name) noexcept { facts_.keyAttrName = std::move(name); }
    /// Whether a new member is named by the text form of its key.
    bool namedByKey() const noexcept { return facts_.namedByKey; }
    void namedByKeyIs(bool named) noexcept { facts_.namedByKey = named; }
    /// The arguments from which a member is built.
    std::vector<Name> const& constructorArgNameQ() const noexcept { return facts_.argumentNames; }
    std::vector<Name> const& constructorArgTypeQ() const noexcept { return facts_.argumentTypes; }
    void constructorArgNameQEnq(Name name) { facts_.argumentNames.push_back(std::move(name)); }
    void constructorArgTypeQEnq(Name type) { facts_.argumentTypes.push_back(std::move(type)); }

    /// The same attribute as a type that derives from its owner has it.
    Ptr<ZymAttr> copyFor(Ptr<ZymType> const& derived) const;

    Name const& fwkKey() const noexcept { return name(); }
    BucketLink zymBucketLink;

private:
    friend class ZymTypeAttr;

    struct Facts {
        Name name;
        ZymType* owner;
        ZymType* valueType;
        AttrFlags flags;
        AttributeId id;
        ZymType* keyType = nullptr;
        ZymAttrIntrospectionFlags roles{};
        Ptr<ZymAttr const> keyAttr{};
        Name keyAttrName{};
        bool namedByKey = false;
        std::vector<Name> argumentNames{};
        std::vector<Name> argumentTypes{};
    };

    explicit ZymAttr(Facts facts) : facts_(std::move(facts)) {}

    Facts facts_;
};

/// Stands for a type itself, and holds the type's attributes by name.
class ZYM_API ZymTypeAttr : public ZymAttr {
public:
    explicit ZymTypeAttr(ZymType& type);

    /// Null if there is none of that name. Allocates nothing.
    Ptr<ZymAttr> attr(Name const& name) const { return attrs_.find(name); }
    /// Holds `attr` in place of any of the same name.
    void attrIs(Ptr<ZymAttr> const& attr);
    /// Makes and holds a collection attribute. `keyAttr` may be null; `inverse` is not used.
    Ptr<ZymAttr> attrIs(Name name, Ptr<ZymType> const& memberType, ZymAttr* keyAttr,
                        ZymAttr* inverse, AttrFlags const& flags, AttributeId id);
    /// Answers the attribute that was removed, or null.
    Ptr<ZymAttr> attrDel(Name const& name);

private:
    HashMap<ZymAttr, Name> attrs_;
};

} // namespace Zym
