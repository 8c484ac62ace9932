/*
 * Declares three enumerations at namespace level. For each, a local macro declares a function that
 * returns its type, conversions from a number and from a name, and the table of its enumerators'
 * names; the macro is undefined at the end.
 */
#pragma once

// The enumerations of the SMBus device model.

#include <ZymModel/Value/Enumeration.h>

/// `ZYM_ENUM_MEMBERS` and `ZYM_ENUM_TABLE` for an enumeration that is in no class.
#define ZYM_SMBUS_ENUM(Enum, ...)                                                                  \
    ZYM_API Zym::ZymType* _fwkType_##Enum();                                                       \
    ZYM_API Enum Enum##Instance(unsigned number);                                                  \
    ZYM_API Enum Enum##Instance(Zym::String8 name);                                                \
    ZYM_ENUM_TABLE(Hardware, , Enum, __VA_ARGS__)

namespace Hardware {

// The enumerators count from 0 to 2, and the strings below stand in the same order. A new
// enumerator needs its string at the same position.
enum SmbusAddrSize : std::uint32_t { addrNone, addrOneByte, addrTwoBytes };
ZYM_SMBUS_ENUM(SmbusAddrSize, "addrNone", "addrOneByte", "addrTwoBytes");

enum SmbusDelay : std::uint32_t { delayNone, delayShort, delayLong };
ZYM_SMBUS_ENUM(SmbusDelay, "delayNone", "delayShort", "delayLong");

enum SmbusTimeout : std::uint32_t { timeoutDefault, timeoutShort, timeoutLong };
ZYM_SMBUS_ENUM(SmbusTimeout, "timeoutDefault", "timeoutShort", "timeoutLong");

} // namespace Hardware

#undef ZYM_SMBUS_ENUM
