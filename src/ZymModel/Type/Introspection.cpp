#include <ZymModel/Type/Introspection.h>

namespace Zym::Model {

using namespace AttrAccess;
using namespace AttrNature;

void beginValueType(IntrospectionReactor& reactor, ZymType& type, std::size_t size) {
    reactor.handleType(&type, nullptr);
    type.sizeIs(size);
    type.isValueIs(true);
    type.hasGenericIfSupportIs(true);
}

void beginEntityType(IntrospectionReactor& reactor, ZymType& type, std::size_t size) {
    reactor.handleType(&type, type.baseType());
    type.sizeIs(size);
    type.isEntityIs(true);
    type.hasGenericIfSupportIs(true);
}

void announceEnumeration(IntrospectionReactor& reactor, EnumTable const& table) {
    ZymType& type = *table.type();
    beginValueType(reactor, type, sizeof(std::uint32_t));
    type.isEnumTypeIs(true);
    AttributeId value = 0;
    for (char const* const name : table.enumerators)
        reactor.defNoninstantiatingAttr(&type, name, &type, nullptr,
                                        {readable | declared, visible | enumerator | constant}, 0,
                                        value++);
    type.valAttrIs(type.type_Attr()->attr("value").get());
    reactor.handleScopeExit();
}

void announceAttribute(IntrospectionReactor& reactor, ZymType& type, Ptr<ZymAttr> const& attr) {
    type.attributeQEnq(attr);
    reactor.handleAttr(attr);
    reactor.handleAttrContextExit();
}

void announceInheritedAttributes(IntrospectionReactor& reactor, ZymType& type) {
    for (auto const& attr : type.baseType()->attributeQ())
        announceAttribute(reactor, type, attr->copyFor(&type));
}

void announceHasAttrLogInterface(IntrospectionReactor& reactor, ZymType& type) {
    reactor.defNoninstantiatingAttr(&type, "zymHasAttrLogInterface", Builtin<bool>::_fwkType(),
                                    nullptr, {readable | declared | virtualOperations, visible},
                                    AttrRole::operation, AttrId::hasAttrLogInterface);
}

void announceKey(IntrospectionReactor& reactor, ZymType& type, ZymType* keyType) {
    reactor.defNoninstantiatingAttr(&type, "fwkKey", keyType, nullptr, {readable | stored, visible},
                                    0, AttrId::fwkKey);
}

} // namespace Zym::Model
