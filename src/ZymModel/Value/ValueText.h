#pragma once

// The text form of a value type: Value('<qualified name>', ** {'<field>': <value>, ...})

#include <Zym/Text.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Value/TypeOf.h>

namespace Zym::Model {

template <class V>
String8 writeFields(V const& value) {
    String8 fields;
    forEach(OwnAttributes<V>(), [&]<class A>(A) {
        fields =
            fields + (fields.empty() ? "'" : ", '") + A::name + "': " + valueToStrep(A::of(value));
    });
    return "Value('" + String8(qualifiedNameOf<V>()) + "', ** {" + fields + "})";
}

/// Reads the fields that the text has, in any order; of one that is repeated, the last counts.
template <class V>
void readFields(V& value, TextPosition& position, TextPosition const& end) {
    auto const need = [&](std::string_view expected) { needString(position, end, expected); };
    String8 const typeName = shortName(qualifiedNameOf<V>());
    need(" Value (");
    need(" '" + String8(qualifiedNameOf<V>()) + "'");
    need(" , ** {");
    for (bool first = true;; first = false) {
        need(" ");
        auto const rest = textBetween(position, end);
        if (rest.empty())
            throwRangeException("premature end of value type " + typeName);
        if (rest.front() == '}')
            return need("} ) ");
        if (!first)
            need(", ");
        auto const key = sequenceToValue(position, end, static_cast<String8*>(nullptr));
        need(" : ");
        auto const read = [&]<class A>(A) {
            A::of(value) = deserializeAttr(position, end, &A::of(value), key);
        };
        if (!visitByName(OwnAttributes<V>(), key, read))
            throwRangeException(typeName + " has no such attribute: " + key);
    }
}

} // namespace Zym::Model
