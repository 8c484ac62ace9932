#pragma once

#include <type_traits>
#include <utility>

namespace Zym {

/// Gives a variable a value for a scope, and puts the old one back on every exit.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value) noexcept
        : variable_(variable), old_(std::exchange(variable, std::move(value))) {}
    ScopedValue(ScopedValue const&) = delete;
    ScopedValue& operator=(ScopedValue const&) = delete;
    ~ScopedValue() { variable_ = std::move(old_); }

private:
    T& variable_;
    T old_;
};

} // namespace Zym
