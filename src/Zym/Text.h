#pragma once

// The text forms of built-in values and of entity references.
//
// `valueToStrep` writes a form. `sequenceToValue` reads one from between `position` and `end` and
// moves `position` past it; `strepToValue` reads a whole text. Their pointer argument only selects
// the type. Text that does not parse raises a `RangeException` that says what is wrong and where.

#include <Zym/Entity.h>

#include <concepts>
#include <limits>
#include <string_view>
#include <typeinfo>

namespace Zym {

/// "True" or "False".
ZYM_API String8 valueToStrep(bool value);
/// Decimal digits.
ZYM_API String8 valueToStrep(unsigned long long value);
template <std::unsigned_integral T>
String8 valueToStrep(T value) {
    return valueToStrep(static_cast<unsigned long long>(value));
}
/// The shortest decimal form that reads back exactly, or "inf", "-inf" or "nan".
ZYM_API String8 valueToStrep(double value);
/// Between apostrophes, with the escapes \', \\ and, for what is not printable ASCII, \xHH.
ZYM_API String8 valueToStrep(String8 const& value);
ZYM_API String8 valueToStrep(Name const& value);
inline String8 valueToStrep(char const* value) { return valueToStrep(String8(value)); }
/// Any other raw pointer would be taken for a `bool`.
String8 valueToStrep(void const*) = delete;
/// The entity's `uriPath()` as a string, or "None".
ZYM_API String8 valueToStrepOfRawPtr(Entity const* entity, std::type_info const& declaredType);
template <class T>
String8 valueToStrep(Ptr<T> const& entity) {
    return valueToStrepOfRawPtr(entity.get(), typeid(T));
}

using TextPosition = String8::IteratorConst;

/// The text between two positions.
ZYM_API std::string_view textBetween(TextPosition const& position, TextPosition const& end);
/// Consumes `expected`, in which a blank stands for any run of white space, or none.
ZYM_API void needString(TextPosition& position, TextPosition const& end, std::string_view expected);
/// Reads a decimal number from 0 to `max`.
ZYM_API unsigned long long sequenceToUnsigned(TextPosition& position, TextPosition const& end,
                                              unsigned long long max);

ZYM_API bool sequenceToValue(TextPosition& position, TextPosition const& end, bool*);
ZYM_API double sequenceToValue(TextPosition& position, TextPosition const& end, double*);
ZYM_API String8 sequenceToValue(TextPosition& position, TextPosition const& end, String8*);
ZYM_API Name sequenceToValue(TextPosition& position, TextPosition const& end, Name*);
template <std::unsigned_integral T>
T sequenceToValue(TextPosition& position, TextPosition const& end, T*) {
    return static_cast<T>(sequenceToUnsigned(position, end, std::numeric_limits<T>::max()));
}

/// Reads "None" or the path of an entity that `Dir::resolve` can find.
ZYM_API Ptr<Entity> sequenceToValueOfPtr(TextPosition& position, TextPosition const& end, Entity*);
/// Refuses the reference that ends at `position`, because it is not of type `expected`.
[[noreturn]] ZYM_API void cannotConvert(TextPosition const& position, TextPosition const& end,
                                        std::type_info const& expected);
template <class T>
ZYM_API Ptr<T> sequenceToValue(TextPosition& position, TextPosition const& end, Ptr<T>*) {
    auto const entity = sequenceToValueOfPtr(position, end, nullptr);
    auto typed = narrow<T>(entity);
    if (entity && !typed)
        cannotConvert(position, end, typeid(T));
    return typed;
}

/// Throws `error` again, with the name of the attribute that was being read.
[[noreturn]] ZYM_API void rethrowFromDeserializeAttr(RangeException const& error,
                                                     String8 const& attribute);
/// Reads the value of a named attribute.
template <class T>
T deserializeAttr(TextPosition& position, TextPosition const& end, T* type,
                  String8 const& attribute) {
    try {
        return sequenceToValue(position, end, type);
    } catch (RangeException const& error) {
        rethrowFromDeserializeAttr(error, attribute);
    }
}

/// Refuses what is left of a text after `position`.
ZYM_API void needEnd(TextPosition const& position);

template <class T>
ZYM_API T strepToValue(String8 const& text, T* type) {
    TextPosition position(text);
    T value = sequenceToValue(position, TextPosition(text, text.size()), type);
    needEnd(position);
    return value;
}

} // namespace Zym
