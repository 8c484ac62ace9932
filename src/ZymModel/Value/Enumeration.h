#pragma once

// Enumerations: their table, their conversions and their text forms.

#include <Zym/Text.h>
#include <Zym/ZymType.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <type_traits>

namespace Zym::Model {

/// What is known of an enumeration, whose enumerators are numbered from 0.
struct ZYM_API EnumTable {
    std::string_view qualifiedName;
    std::string_view scopedName; ///< With its class, but without its namespace.
    std::span<char const* const> enumerators;
    ZymType* (*type)();

    /// These two raise `RangeException` for what is no enumerator.
    std::uint32_t fromNumber(unsigned number) const;
    std::uint32_t fromName(String8 const& name) const;
    /// The enumerator's name; for any other number, the scoped name and the number.
    String8 nameOf(std::uint32_t number) const;
};

template <class T>
concept Enumeration = std::is_enum_v<T> && requires(T value) {
    zymEnumTable(value);
};

template <Enumeration T>
inline constexpr EnumTable enumTable = zymEnumTable(T());

/// The last component of a qualified name.
constexpr std::string_view shortName(std::string_view qualifiedName) {
    return qualifiedName.substr(qualifiedName.rfind(':') + 1);
}

} // namespace Zym::Model

/// Follows an enumeration in its class. The conversions raise `RangeException` for a number or a
/// name that is no enumerator's.
#define ZYM_ENUM_MEMBERS(Enum)                                                                     \
    class ZYM_HIDDEN Enum##_GenericIf_;                                                            \
    static Zym::ZymType* _fwkType_##Enum();                                                        \
    static Enum Enum##Instance(unsigned number);                                                   \
    static Enum Enum##Instance(Zym::String8 name)

/// In the namespace: the table of `Scope Enum`, with the enumerators' names in order, and the text
/// forms. `stringValue` and `<<` give the bare name, `valueToStrep` the quoted one.
#define ZYM_ENUM_TABLE(Namespace, Scope, Enum, ...)                                                \
    inline constexpr std::array zym##Enum##Enumerators{__VA_ARGS__};                               \
    constexpr Zym::Model::EnumTable zymEnumTable(Scope Enum) {                                     \
        return {#Namespace "::" #Scope #Enum, #Scope #Enum, zym##Enum##Enumerators,                \
                &Scope _fwkType_##Enum};                                                           \
    }                                                                                              \
    ZYM_API Zym::String8 stringValue(Scope Enum value);                                            \
    ZYM_API Zym::String8 valueToStrep(Scope Enum const& value);                                    \
    ZYM_API std::ostream& operator<<(std::ostream& stream, Scope Enum const& value);               \
    ZYM_API Scope Enum sequenceToValue(Zym::TextPosition& position, Zym::TextPosition const& end,  \
                                       Scope Enum*)
