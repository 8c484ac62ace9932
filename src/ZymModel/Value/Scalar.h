#pragma once

#include <Zym/NboAttrLog/Out.h>
#include <Zym/Text.h>

#include <compare>
#include <ostream>

namespace Zym {

/// The base of `Self`, a type that is just a number of its own: an identifier or a unit. `Self` has
/// a `qualifiedName` and a `_fwkType()`. If it has `min`, `max` and `rangeError`, they apply to
/// what arrives from a peer, and to nothing else.
template <class Self, class Number>
class Scalar {
public:
    using Representation = Number;

    constexpr Scalar() noexcept = default;
    constexpr explicit Scalar(Number value) noexcept : value_(value) {}

    constexpr Number value() const noexcept { return value_; }
    constexpr std::uint32_t hash() const noexcept { return value_; }

    friend constexpr bool operator==(Self a, Self b) noexcept { return a.value() == b.value(); }
    friend constexpr auto operator<=>(Self a, Self b) noexcept { return a.value() <=> b.value(); }

private:
    Number value_{};
};

template <class T>
concept ScalarType = std::derived_from<T, Scalar<T, typename T::Representation>>;

// Its text form and its wire form are those of its number.

template <ScalarType T>
String8 valueToStrep(T const& scalar) {
    return valueToStrep(scalar.value());
}

template <ScalarType T>
T sequenceToValue(TextPosition& position, TextPosition const& end, T*) {
    return T(sequenceToValue(position, end, static_cast<typename T::Representation*>(nullptr)));
}

template <ScalarType T>
std::ostream& operator<<(std::ostream& stream, T const& scalar) {
    return stream << valueToStrep(scalar);
}

template <ScalarType T>
Ptr<NboAttrLog::Out> const& operator<<(Ptr<NboAttrLog::Out> const& out, T const& scalar) {
    return out << scalar.value();
}

} // namespace Zym
