// The descriptors of the runtime's own types.

#include <Zym/GenericIfEntity.h>
#include <Zym/GenericIfValue.h>

namespace Zym {

namespace {

ZymType* published(ZymType* type, char const* qualifiedName) {
    type->referencesLeak();
    ZymType::typeNodeIs(type, qualifiedName);
    return type;
}

template <class T>
ZymType* valueType(char const* name, char const* qualifiedName) {
    auto* const type = new ValueType<GenericIfValue<T>>(name);
    type->sizeIs(sizeof(T));
    type->isValueIs(true);
    type->hasGenericIfSupportIs(true);
    return published(type, qualifiedName);
}

class EntityType final : public ZymType {
public:
    EntityType()
        : ZymType("Entity", nullptr, PtrInterface::_fwkType(),
                  {.isEntity = true, .hasGenericIfSupport = true}) {
        using namespace AttrAccess;
        sizeIs(sizeof(Entity));
        auto const name = make<ZymAttr>(
            "name", this, Name::_fwkType(),
            ZymAttr::AttrFlags{readable | constructorArgument | data | declared | stored,
                               AttrNature::visible | AttrNature::constant},
            AttrId::name);
        name->introspectionFlagsIs(AttrRole::field);
        attributeQEnq(name);
    }

    Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const override {
        auto interface = make<GenericIfEntity>(isConst);
        interface->notifierIs(object);
        return interface;
    }
};

} // namespace

ZymType* PtrInterface::_fwkType() {
    static auto* const type =
        published(new ZymType("PtrInterface", nullptr, nullptr, {}), "Zym::PtrInterface");
    return type;
}

ZymType* PtrInterface::fwkType() const { return _fwkType(); }

ZymType* Entity::_fwkType() {
    static auto* const type = published(new EntityType, "Zym::Entity");
    return type;
}

ZymType* Entity::fwkType() const { return _fwkType(); }

ZymType* GenericIf::List::_fwkType() {
    static auto* const type =
        published(new ZymType("List", nullptr, nullptr, {}), "Zym::GenericIf::List");
    return type;
}

ZymType* Name::_fwkType() {
    static auto* const type = valueType<Name>("Name", "Zym::Name");
    return type;
}

template <class T>
ZymType* Builtin<T>::_fwkType() {
    static auto* const type = [] {
        constexpr std::string_view name = builtinName<T>;
        return valueType<T>(name.substr(name.rfind(':') + 1).data(), name.data());
    }();
    return type;
}

template struct Builtin<bool>;
template struct Builtin<unsigned char>;
template struct Builtin<unsigned>;
template struct Builtin<unsigned long long>;
template struct Builtin<double>;
template struct Builtin<String8>;

namespace {

/// Makes these types findable by name as soon as the runtime is loaded.
[[gnu::constructor]] void registerRuntimeTypes() {
    Entity::_fwkType();
    GenericIf::List::_fwkType();
    Builtin<bool>::_fwkType();
    Builtin<unsigned char>::_fwkType();
    Builtin<unsigned>::_fwkType();
    Builtin<unsigned long long>::_fwkType();
    Builtin<double>::_fwkType();
    Builtin<String8>::_fwkType();
}

} // namespace

} // namespace Zym
