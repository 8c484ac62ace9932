#pragma once

// From a C++ type to its descriptor and its registered name.

#include <Zym/ZymType.h>
#include <ZymModel/Value/Enumeration.h>

#include <string_view>
#include <type_traits>

namespace Zym::Model {

template <class P>
using Target = std::remove_const_t<typename P::element_type>;

/// For a `Ptr`, the descriptor of the entity type.
template <class T>
ZymType* descriptorOf() {
    if constexpr (isPtr<T>)
        return Target<T>::_fwkType();
    else if constexpr (!builtinName<T>.empty())
        return Builtin<T>::_fwkType();
    else if constexpr (Enumeration<T>)
        return enumTable<T>.type();
    else
        return T::_fwkType();
}

template <class T>
constexpr std::string_view qualifiedNameOf() {
    if constexpr (isPtr<T>)
        return qualifiedNameOf<Target<T>>();
    else if constexpr (!builtinName<T>.empty())
        return builtinName<T>;
    else if constexpr (std::is_same_v<T, Name>)
        return "Zym::Name";
    else if constexpr (Enumeration<T>)
        return enumTable<T>.qualifiedName;
    else if constexpr (requires { T::qualifiedName; })
        return T::qualifiedName;
    else
        return T::Schema::qualifiedName;
}

} // namespace Zym::Model
