#pragma once

// The entries through which a collection holds what cannot be in its hash map directly.

#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Entity/Hold.h>

namespace Zym::Model {

/// An entry of a reference map.
template <class Key, class Target>
class ZYM_API ReferenceEntry : public PtrInterface {
public:
    ReferenceEntry(Key key, Ptr<Target> value) noexcept : key_(key), value_(std::move(value)) {}

    Key fwkKey() const noexcept { return key_; }
    Ptr<Target> value() const noexcept { return value_; }
    /// For the owner's mutator, which counts the change and notifies.
    void zymValueIs(Ptr<Target> const& value) noexcept { value_ = value; }

private:
    Key key_;
    Ptr<Target> value_;

public:
    BucketLink zymBucketLink;
};

/// An entry of a value collection.
template <class Value>
class ZYM_API ValueEntry : public PtrInterface {
public:
    explicit ValueEntry(Value const& value) noexcept : value_(value) {}

    auto fwkKey() const noexcept { return Value::Schema::Key::of(value_); }
    Value value() const noexcept { return value_; }
    /// For the owner's mutator. The key must stay the same.
    void zymValueIs(Value const& value) noexcept { value_ = value; }

    BucketLink zymBucketLink;

private:
    Value value_;
};

/// An entry that builds and owns one pin.
template <class Pin, class Arguments = InstantiationArguments<Pin>>
class ZYM_API PinEntry;

template <class Pin, class... A>
class ZYM_API PinEntry<Pin, List<A...>> : public PtrInterface {
    using KeyAttribute = typename Pin::Schema::Key;
    using Key = typename KeyAttribute::Value;

public:
    PinEntry(Name const& name, typename A::Value const&... arguments) {
        key_ = KeyAttribute::of(*gpioIs(name, arguments...));
    }

    /// Takes over a pin that has left another entry.
    explicit PinEntry(Ptr<Pin> const& pin) noexcept : pin_(pin), key_(KeyAttribute::of(*pin)) {}

    /// The pin's id, read through its const or its counting accessor.
    Key fwkKey() const noexcept { return pin_ ? KeyAttribute::of(*pin_) : key_; }
    Key fwkKey() noexcept { return pin_ ? KeyAttribute::read(*pin_) : key_; }
    /// Null after `gpioDel()`.
    Ptr<Pin> value() const noexcept { return pin_; }

    /// Answers the pin, after applying its settings. If there is none, or it was made from other
    /// arguments, a new one without a parent takes its place. The id must be the entry's.
    Ptr<Pin> gpioIs(Name const& name, typename A::Value const&... arguments) {
        auto const held = holdAcrossCallbacks(*this);
        auto old = pin_; // Released last: its observers may take the new pin out.
        if (old) {
            bool same = old->name() == name;
            ((same = offer<A>(*old, arguments, same)), ...);
            if (same)
                return old;
            old->parentIs(nullptr);
        }
        return pin_ = newGpio(name, arguments...);
    }
    /// A new pin, which is not stored.
    Ptr<Pin> newGpio(Name const& name, typename A::Value const&... arguments) const {
        return make<Pin>(name, arguments...);
    }
    /// Takes the pin out, and away from its parent.
    Ptr<Pin> gpioDel() {
        auto pin = std::move(pin_);
        if (pin)
            pin->parentIs(nullptr);
        return pin;
    }

    BucketLink zymBucketLink;

protected:
    ~PinEntry() override { gpioDel(); }

private:
    /// Applies a setting or compares a parameter, and answers whether the pin is still the same.
    template <class Argument>
    static bool offer(Pin& pin, typename Argument::Value const& value, bool sameSoFar) {
        if constexpr (Argument::kind == Kind::setting) {
            (pin.*Argument::setter)(value);
            return sameSoFar;
        } else {
            return sameSoFar && Argument::read(pin) == value;
        }
    }

    Ptr<Pin> pin_;
    Key key_{}; ///< Keeps the entry in its place while it has no pin.
};

} // namespace Zym::Model
