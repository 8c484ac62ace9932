#pragma once

#include <cstdint>

namespace Zym {

/// The number of an attribute within its type. A deleted collection member travels under the
/// negated id of its collection.
using AttributeId = std::int32_t;

/// The ids that the runtime gives a meaning to. Those of an entity type start at 258.
namespace AttrId {
inline constexpr AttributeId allAsWhole = -2; ///< Like `all`; collections are reported whole.
inline constexpr AttributeId all = -1;        ///< A deferred notification of every attribute.
inline constexpr AttributeId none = 0;
inline constexpr AttributeId fwkKey = 0;     ///< The key of an entity in its collection.
inline constexpr AttributeId wholeValue = 0; ///< A value, as opposed to one of its fields.
inline constexpr AttributeId enumValue = 1;
inline constexpr AttributeId name = 2;
inline constexpr AttributeId zeroReferences = 5;
inline constexpr AttributeId syncMode = 135;
inline constexpr AttributeId creation = 136;
inline constexpr AttributeId release = 137;
inline constexpr AttributeId keep = 138;
inline constexpr AttributeId gone = 139;
inline constexpr AttributeId wrapped = 144;
inline constexpr AttributeId hasAttrLogInterface = 154;
inline constexpr AttributeId beyondAll = 0x7fffffff; ///< A flow that starts here owes nothing.
} // namespace AttrId

} // namespace Zym
