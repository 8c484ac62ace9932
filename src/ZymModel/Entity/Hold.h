#pragma once

#include <Zym/Ptr.h>

namespace Zym::Model {

/// Keeps `object` for an operation that goes on after a callback, which may let go of it. One that
/// nobody holds is being built or torn down.
[[nodiscard]] inline Ptr<PtrInterface> holdAcrossCallbacks(PtrInterface& object) noexcept {
    return object.references() != 0 ? &object : nullptr;
}

/// The same for overwriting a `Value` of `object`. Releasing a reference may end its target,
/// whose observers are then called; for any other value this costs nothing.
template <class Value>
[[nodiscard]] Ptr<PtrInterface> holdAcrossRelease(PtrInterface& object) noexcept {
    return isPtr<Value> ? holdAcrossCallbacks(object) : nullptr;
}

} // namespace Zym::Model
