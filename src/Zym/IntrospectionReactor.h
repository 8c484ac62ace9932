#pragma once

#include <Zym/ZymType.h>

namespace Zym {

/// Hears the namespaces, types and attributes of each type library as it loads.
///
/// A library announces to `global()`, which passes everything on to the reactor installed in it. It
/// does so only if that one is active at the time; otherwise its types are registered by name
/// alone and have no attributes. The runtime starts with an active reactor of this very class,
/// which defines what it is asked to and otherwise just listens.
class ZYM_API IntrospectionReactor : public PtrInterface {
public:
    class Global;

    /// Never null.
    static Ptr<Global> global();

    virtual bool active() const { return active_; }
    void activeIs(bool active) noexcept { active_ = active; }

    /// These two open a scope, which `handleScopeExit` closes. `base` may be null.
    virtual void handleNameSpace(char const* /*name*/) {}
    virtual void handleType(Ptr<ZymType const> const& /*type*/,
                            Ptr<ZymType const> const& /*base*/) {}
    virtual void handleScopeExit() {}

    /// Announces an attribute that the library made itself; `handleAttrContextExit` follows.
    virtual void handleAttr(Ptr<ZymAttr> const& /*attr*/) {}
    virtual void handleAttrContextExit() {}

    /// Defines an attribute on `owner`, which is also its announcement: an override must call this
    /// one. `keyType` is null for an attribute without a key.
    virtual Ptr<ZymAttr>
    defNoninstantiatingAttr(Ptr<ZymType> const& owner, Name name, Ptr<ZymType> const& valueType,
                            Ptr<ZymType> const& keyType, ZymAttr::AttrFlags const& flags,
                            ZymAttr::ZymAttrIntrospectionFlags roles, AttributeId id);

private:
    bool active_ = true;
};

class ZYM_API IntrospectionReactor::Global final : public IntrospectionReactor {
public:
    /// May be null. Install a reactor before loading the libraries that it is to hear.
    Ptr<IntrospectionReactor> const& installed() const noexcept { return installed_; }
    void installedIs(Ptr<IntrospectionReactor> reactor) noexcept {
        installed_ = std::move(reactor);
    }

    bool active() const override { return installed_ && installed_->active(); }

    void handleNameSpace(char const* name) override;
    void handleType(Ptr<ZymType const> const& type, Ptr<ZymType const> const& base) override;
    void handleScopeExit() override;
    void handleAttr(Ptr<ZymAttr> const& attr) override;
    void handleAttrContextExit() override;
    Ptr<ZymAttr> defNoninstantiatingAttr(Ptr<ZymType> const& owner, Name name,
                                         Ptr<ZymType> const& valueType, Ptr<ZymType> const& keyType,
                                         ZymAttr::AttrFlags const& flags,
                                         ZymAttr::ZymAttrIntrospectionFlags roles,
                                         AttributeId id) override;

private:
    Ptr<IntrospectionReactor> target() const { return ValidPtr(installed_); }

    Ptr<IntrospectionReactor> installed_ = make<IntrospectionReactor>();
};

} // namespace Zym
