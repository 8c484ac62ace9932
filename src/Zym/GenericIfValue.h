#pragma once

#include <Zym/GenericIf.h>
#include <Zym/Text.h>

namespace Zym {

/// The generic interface over its own copy of a value.
template <class T>
class GenericIfValue : public GenericIf {
public:
    using Value = T;

    GenericIfValue(ZymType const& type, T value, bool isConst) noexcept
        : GenericIf(isConst), type_(const_cast<ZymType*>(&type)), value_(std::move(value)) {
        GenericIf::isRegisteredNotifieeIs(true);
    }

    T const& val() const noexcept { return value_; }
    /// Replaces the copy, also in a const interface. Nobody is told.
    virtual void valIs(T const& value) { value_ = value; }

    using GenericIf::clone;
    ZymType* type() const override { return type_; }
    void* voidPtrIs(Ptr<ZymType const> const& type) const override {
        if (type != type_)
            throwTypeException(type_->name());
        return const_cast<T*>(&value_);
    }
    String8 strRep() const override { return valueToStrep(value_); }
    Ptr<GenericIf> clone() override {
        return type_->genericIf(static_cast<void const*>(&value_), isConst());
    }

private:
    ZymType* type_;
    T value_;
};

/// The descriptor of a type of values, whose interfaces are of the class `Interface`.
template <class Interface>
class ValueType : public ZymType {
public:
    using Value = typename Interface::Value;

    explicit ValueType(Name name) : ZymType(std::move(name), nullptr, nullptr, {}) {}

    using ZymType::genericIf;
    Ptr<GenericIf> genericIf(void const* value, bool isConst) const override {
        return new Interface(*this, value ? *static_cast<Value const*>(value) : Value(), isConst);
    }
    Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const override {
        return new Interface(*this, strepToValue<Value>(text, nullptr), isConst);
    }
};

} // namespace Zym
