#pragma once

// The start-up of a schema: its types are announced to the introspection reactor, and registered by
// name.

#include <ZymModel/Type/Introspection.h>
#include <ZymModel/Value/KeptAttributes.h>

#include <array>
#include <span>
#include <string_view>

namespace Zym::Model {

struct RegisteredType {
    std::string_view qualifiedName;
    ZymType* (*descriptor)();
    /// Null for an enumeration that is announced with its class.
    void (*announce)(IntrospectionReactor&);
    /// Null for a type that is no entity type.
    void (*keepAttributes)();
};

/// Makes every descriptor and announces every type, unless `done` says that this has been begun
/// before. Without an active reactor it does nothing, and `done` stays false.
ZYM_API void announceSchema(std::span<RegisteredType const> types, bool& done);
/// Makes each type findable by its qualified name.
ZYM_API void registerByName(std::span<RegisteredType const> types);

template <class T>
constexpr auto nestedEnumerationsOf() {
    if constexpr (EntityType<T>)
        return typename T::Schema::Enumerations();
    else
        return List<>();
}

template <class T>
constexpr RegisteredType registeredType() {
    RegisteredType type{qualifiedNameOf<T>(), &descriptorOf<T>, &announceType<T>, nullptr};
    if constexpr (EntityType<T>)
        type.keepAttributes = &KeptAttributes<T>::lookUp;
    return type;
}

/// The enumerations nested in `Types`, then `Types`.
template <class... Types>
inline constexpr auto schemaOf = []<class... Nested>(List<Nested...>) {
    return std::array{
        RegisteredType{qualifiedNameOf<Nested>(), &descriptorOf<Nested>, nullptr, nullptr}...,
        registeredType<Types>()...};
}((nestedEnumerationsOf<Types>() + ...));

/// The contents of section `.zym.type` for a schema: its types' names in reverse, each with a NUL.
/// It is one array, because a compiler may put several in any order.
template <auto const& types>
constexpr auto typeNameSection() {
    constexpr auto size = [] {
        std::size_t bytes = 0;
        for (auto const& type : types)
            bytes += type.qualifiedName.size() + 1;
        return bytes;
    }();
    std::array<char, size> section{};
    auto at = section.begin();
    for (auto type = types.rbegin(); type != types.rend(); ++type)
        at = std::copy(type->qualifiedName.begin(), type->qualifiedName.end(), at) + 1;
    return section;
}

} // namespace Zym::Model
