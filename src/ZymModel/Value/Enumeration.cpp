#include <ZymModel/Value/Enumeration.h>

#include <algorithm>

namespace Zym::Model {

std::uint32_t EnumTable::fromNumber(unsigned number) const {
    if (number >= enumerators.size())
        throwRangeException(scopedName);
    return number;
}

std::uint32_t EnumTable::fromName(String8 const& name) const {
    auto const found = std::find(enumerators.begin(), enumerators.end(), name.view());
    if (found == enumerators.end())
        throwRangeException(shortName(scopedName));
    return static_cast<std::uint32_t>(found - enumerators.begin());
}

String8 EnumTable::nameOf(std::uint32_t number) const {
    if (number < enumerators.size())
        return enumerators[number];
    return scopedName + format("(%d)", static_cast<std::int32_t>(number));
}

} // namespace Zym::Model
