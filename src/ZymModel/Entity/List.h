#pragma once

#include <cstddef>
#include <type_traits>

namespace Zym::Model {

/// A list of types, most often the lines of a table. Its elements are handed round as empty values.
template <class... T>
struct List {
    static constexpr std::size_t size = sizeof...(T);
};

template <class... T, class... U>
constexpr List<T..., U...> operator+(List<T...>, List<U...>) {
    return {};
}

template <class... T, class Visit>
constexpr void forEach(List<T...>, [[maybe_unused]] Visit&& visit) {
    (visit(T()), ...);
}

/// Stops at the first element for which `test` is true.
template <class... T, class Test>
constexpr bool anyOf(List<T...>, [[maybe_unused]] Test&& test) {
    return (test(T()) || ...);
}

/// The elements for which `Test` answers `std::true_type`.
template <class... T, class Test>
constexpr auto select(List<T...>, Test) {
    return (List<>() + ... +
            std::conditional_t<std::invoke_result_t<Test, T>::value, List<T>, List<>>());
}

template <class Wanted, class... T>
constexpr std::size_t indexOf(List<T...>) {
    static_assert((std::is_same_v<Wanted, T> || ...));
    std::size_t index = 0;
    static_cast<void>(((std::is_same_v<Wanted, T> || (++index, false)) || ...));
    return index;
}

} // namespace Zym::Model
