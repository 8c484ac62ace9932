#pragma once

// The generic interfaces of enumerations and of value types.

#include <Zym/GenericIfValue.h>
#include <ZymModel/Generic/AttributeOp.h>

namespace Zym::Generic {

template <Model::Enumeration Enum>
class EnumInterface : public GenericIfValue<Enum> {
public:
    using GenericIfValue<Enum>::GenericIfValue;

    /// Any other name, an enumerator's among them, is looked up as for every interface.
    AttributeId attributeId(String8 name) const override {
        return name == "value" ? AttrId::enumValue : GenericIf::attributeId(name);
    }

    /// Every operation on `value`, a write too, answers a writable copy and changes nothing.
    Ptr<GenericIf> attributeOp(Op const& op, Ptr<GenericIf const> const&,
                               Ptr<GenericIf> const&) override {
        if (op.attributeId != AttrId::enumValue)
            GenericIf::throwUnknownAttrException(this->type()->name());
        return box(this->val());
    }
};

/// The fields of a value can be read but not written.
template <class V>
class ValueInterface : public GenericIfValue<V> {
public:
    using GenericIfValue<V>::GenericIfValue;

    static Ptr<GenericIf> GenericIf_Is(V const& value, bool isConst) { return box(value, isConst); }

    /// From a list of all the fields; an empty one gives the default value.
    static Ptr<GenericIf> genericIfListConstructor(Ptr<GenericIf const> const& list) {
        auto const elements = elementsOf(list.get());
        if (elements.empty())
            return GenericIf_Is(V(), false);
        auto const fields = unpack(Model::OwnAttributes<V>(), elements,
                                   Model::shortName(Model::qualifiedNameOf<V>()));
        return GenericIf_Is(std::make_from_tuple<V>(fields), false);
    }

    Ptr<GenericIf> attributeOp(Op const& op, Ptr<GenericIf const> const& key,
                               Ptr<GenericIf> const& value) override {
        this->refuseWriteIfConst(op);
        if (op.attributeId == AttrId::wholeValue && op.opId == Op::equals)
            return box(this->val() == unbox<V>(key, "zymOpArg"), this->isConst());

        V copy = this->val();
        Ptr<GenericIf> result;
        if (visitById(Model::OwnAttributes<V>(), op.attributeId, [&]<class A>(A) {
                result = operate<A>({op.opId, key, value, this->isConst()}, [&] { return &copy; });
            }))
            return result;
        return GenericIf::attributeOp(op, key, value);
    }
};

} // namespace Zym::Generic
