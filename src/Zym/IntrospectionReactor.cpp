/*
 * Passes what type libraries announce on to the one reactor installed in the process-wide
 * `Global`, and gives the base reactor its way of defining an attribute. The forwarders don't
 * consult `active()`, so a caller asks that first.
 */
#include <Zym/IntrospectionReactor.h>

namespace Zym {

Ptr<IntrospectionReactor::Global> IntrospectionReactor::global() {
    static auto* const global = [] {
        auto* const reactor = new Global;
        // The static is a plain pointer, so this extra reference keeps the object alive when the
        // last `Ptr` handed out goes away.
        reactor->referencesLeak();
        return reactor;
    }();
    return global;
}

Ptr<ZymAttr> IntrospectionReactor::defNoninstantiatingAttr(Ptr<ZymType> const& owner, Name name,
                                                           Ptr<ZymType> const& valueType,
                                                           Ptr<ZymType> const& keyType,
                                                           ZymAttr::AttrFlags const& flags,
                                                           ZymAttr::ZymAttrIntrospectionFlags roles,
                                                           AttributeId id) {
    auto attr = make<ZymAttr>(std::move(name), owner.get(), valueType.get(), flags, id);
    // Null for an attribute without a key.
    attr->keyTypeIs(keyType.get());
    attr->introspectionFlagsIs(roles);
    // The attribute joins its owner only here, once its key type and roles are set.
    owner->attributeQEnq(attr);
    return attr;
}

using Global = IntrospectionReactor::Global;

// `target()` returns a counted `Ptr` by value, which holds the reactor until the call ends, even
// if the handler installs another.
void Global::handleNameSpace(char const* name) { target()->handleNameSpace(name); }

void Global::handleType(Ptr<ZymType const> const& type, Ptr<ZymType const> const& base) {
    target()->handleType(type, base);
}

void Global::handleScopeExit() { target()->handleScopeExit(); }

void Global::handleAttr(Ptr<ZymAttr> const& attr) { target()->handleAttr(attr); }

void Global::handleAttrContextExit() { target()->handleAttrContextExit(); }

Ptr<ZymAttr>
Global::defNoninstantiatingAttr(Ptr<ZymType> const& owner, Name name, Ptr<ZymType> const& valueType,
                                Ptr<ZymType> const& keyType, ZymAttr::AttrFlags const& flags,
                                ZymAttr::ZymAttrIntrospectionFlags roles, AttributeId id) {
    return target()->defNoninstantiatingAttr(owner, std::move(name), valueType, keyType, flags,
                                             roles, id);
}

} // namespace Zym
