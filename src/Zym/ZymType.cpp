#include <Zym/GenericIf.h>
#include <Zym/ZymType.h>

#include <map>

namespace Zym {

namespace {

std::map<Name, ZymType const*>& typeTree() {
    static auto* const tree = new std::map<Name, ZymType const*>; // Outlives every library.
    return *tree;
}

} // namespace

ZymAttr::ZymAttrIntrospectionFlags::ZymAttrIntrospectionFlags(unsigned bits) : bits_(bits) {
    constexpr unsigned allBits = 0x3f;
    if (bits > allBits)
        throwRangeException("ZymAttrIntrospectionFlags");
}

ZymAttr::ZymAttr(Name name, ZymType* owner, ZymType* valueType, AttrFlags flags, AttributeId id)
    : facts_{std::move(name), owner, valueType, flags, id} {}

Ptr<ZymAttr> ZymAttr::copyFor(Ptr<ZymType> const& derived) const {
    Ptr<ZymAttr> copy = new ZymAttr(facts_);
    copy->facts_.owner = derived.get();
    return copy;
}

ZymTypeAttr::ZymTypeAttr(ZymType& type) : ZymAttr(type.name(), &type, &type, {}, AttrId::none) {}

void ZymTypeAttr::attrIs(Ptr<ZymAttr> const& attr) {
    attrDel(attr->name());
    attrs_.newMember(attr);
}

Ptr<ZymAttr> ZymTypeAttr::attrIs(Name name, Ptr<ZymType> const& memberType, ZymAttr* keyAttr,
                                 ZymAttr* /*inverse*/, AttrFlags const& flags, AttributeId id) {
    auto collection = make<ZymAttr>(std::move(name), owner(), memberType.get(), flags, id);
    collection->facts_.keyAttr = keyAttr;
    attrIs(collection);
    return collection;
}

Ptr<ZymAttr> ZymTypeAttr::attrDel(Name const& name) {
    auto removed = attr(name);
    if (removed)
        attrs_.deleteMember(removed.get());
    return removed;
}

ZymType::ZymType(Name name, ZymType* /*scope*/, ZymType* baseType, ZymTypeFlags const& flags)
    : Entity(std::move(name)), baseType_(baseType), flags_(flags),
      typeAttr_(make<ZymTypeAttr>(*this)) {}

void ZymType::typeNodeIs(ZymType const* type, Name const& qualifiedName) {
    typeTree()[qualifiedName] = type;
}

ZymType const* ZymType::typeNode(Name const& qualifiedName) {
    auto const found = typeTree().find(qualifiedName);
    return found == typeTree().end() ? nullptr : found->second;
}

void ZymType::attributeQEnq(Ptr<ZymAttr> const& attr) {
    std::erase_if(attributes_, [&](auto const& other) { return other->name() == attr->name(); });
    attributes_.push_back(attr);
    typeAttr_->attrIs(attr);
}

Ptr<Entity> ZymType::newEntity(Name const&, Dir*) const { GenericIf::throwTypeException(name()); }

Ptr<Entity> ZymType::newEntity(Ptr<NboAttrLog::In> const&, Zym_BitSet, unsigned,
                               PtrInterface*) const {
    GenericIf::throwTypeException(name());
}

void ZymType::childAttrLogIs(Ptr<ZymAttr const> const&, Ptr<PtrInterface> const&,
                             Ptr<NboAttrLog::Out> const&) const {}

ZymType::Announced ZymType::announcedBy(AttributeId, NboAttrLog::In&) const { return {}; }

Ptr<GenericIf> ZymType::keyOf(Entity const&, bool) const { return nullptr; }

Ptr<Entity> ZymType::childOf(Entity const&, std::string_view, std::string_view) const {
    return nullptr;
}

Ptr<GenericIf> ZymType::genericIf(void const*, bool) const {
    GenericIf::throwTypeException(name());
}

Ptr<GenericIf> ZymType::genericIf(GenericIf const*, bool) const {
    GenericIf::throwTypeException(name());
}

Ptr<GenericIf> ZymType::genericIf(String8 const&, bool) const {
    GenericIf::throwTypeException(name());
}

Ptr<GenericIf> ZymType::genericIf_(PtrInterface*, bool) const {
    GenericIf::throwTypeException(name());
}

Ptr<GenericIf> ZymType::genericIf(char const* text, bool isConst) const {
    return genericIf(String8(text), isConst);
}

Ptr<GenericIf> ZymType::genericIf(std::nullptr_t, bool isConst) const {
    return genericIf(static_cast<void const*>(nullptr), isConst);
}

Ptr<GenericIf> ZymType::genericIf(PtrInterface* object, bool isConst) {
    return object ? object->fwkType()->genericIf_(object, isConst) : nullptr;
}

Ptr<GenericIf> ZymType::genericIf(PtrInterface const* object) {
    return genericIf(const_cast<PtrInterface*>(object), true);
}

} // namespace Zym
