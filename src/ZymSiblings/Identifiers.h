/*
 * Gives each identifier and unit a type of its own, though most are just one byte. Comparison
 * takes two values of the same type and the constructor from a number is explicit, so passing a
 * SmbusId where an OrlixAccelId is expected does not compile. The constructors check no range. The
 * macro supplies what descriptorOf and qualifiedNameOf look for: the descriptor function and the
 * registered name.
 */
#pragma once

// The identifiers and units. Each is made from its number: `FanId(7)`, `Units::Celsius(85.0)`.

#include <Zym/ZymType.h>
#include <ZymModel/Value/Scalar.h>

#include <cstdint>
#include <string_view>

/// What every one of them has.
#define ZYM_SCALAR_MEMBERS(Qualified)                                                              \
    using Scalar::Scalar;                                                                          \
    static constexpr std::string_view qualifiedName = #Qualified;                                  \
    static Zym::ZymType* _fwkType()

namespace Hardware {

using Zym::valueToStrep;

/// The label of a fan on its tray.
struct ZYM_API FanLabel : Zym::Scalar<FanLabel, std::uint8_t> {
    // The argument is turned into text as it is written, so it has to be the full name, namespaces
    // included.
    ZYM_SCALAR_MEMBERS(Hardware::FanLabel);
    static constexpr std::uint8_t min = 1, max = 32;
    static constexpr char const* rangeError =
        "FanLabel::value < FanLabel::min or > FanLabel::max not allowed";
    // The default of Scalar would be 0, which is below min, so this one starts at 1. FanLabel(0)
    // still compiles and holds 0.
    constexpr FanLabel() noexcept : Scalar(min) {}
};

struct ZYM_API OrlixAccelId : Zym::Scalar<OrlixAccelId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::OrlixAccelId);
    // The range is 0 to 127. An unsigned byte cannot be below 0, so the message speaks only of the
    // upper bound.
    static constexpr std::uint8_t min = 0, max = 0x7f;
    static constexpr char const* rangeError = "OrlixAccelId::value > 0x7f not allowed";
};

struct ZYM_API OrlixAgentId : Zym::Scalar<OrlixAgentId, std::uint8_t> {
    // Without min and max, the whole range of the byte, 0 to 255, is allowed.
    ZYM_SCALAR_MEMBERS(Hardware::OrlixAgentId);
};

struct ZYM_API SmbusId : Zym::Scalar<SmbusId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::SmbusId);
    static constexpr std::uint8_t min = 0, max = 0x7f;
    static constexpr char const* rangeError = "SmbusId::value > 0x7f not allowed";
};

struct ZYM_API SmbusDeviceId : Zym::Scalar<SmbusDeviceId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::SmbusDeviceId);
};

} // namespace Hardware

namespace Hardware::Gpio {

using Zym::valueToStrep;

struct ZYM_API PinId : Zym::Scalar<PinId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::Gpio::PinId);
};

} // namespace Hardware::Gpio

namespace Hardware::FanController {

using Zym::valueToStrep;

struct ZYM_API FanId : Zym::Scalar<FanId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::FanController::FanId);
    // Allows 33 values, 0 to 32, whereas FanLabel starts at 1.
    static constexpr std::uint8_t min = 0, max = 32;
    static constexpr char const* rangeError =
        "FanId::value < FanId::min or > FanId::max not allowed";
};

struct ZYM_API FanConfigGroupId : Zym::Scalar<FanConfigGroupId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::FanController::FanConfigGroupId);
    static constexpr std::uint8_t min = 0, max = 16;
    static constexpr char const* rangeError =
        "FanConfigGroupId::value < FanConfigGroupId::min or > FanConfigGroupId::max not allowed";
};

struct ZYM_API TempSensorId : Zym::Scalar<TempSensorId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::FanController::TempSensorId);
};

struct ZYM_API VoltageSensorId : Zym::Scalar<VoltageSensorId, std::uint8_t> {
    ZYM_SCALAR_MEMBERS(Hardware::FanController::VoltageSensorId);
};

} // namespace Hardware::FanController

namespace Fru {

using Zym::valueToStrep;

/// Counts the units that have stood in one place.
struct ZYM_API GenerationId : Zym::Scalar<GenerationId, std::uint32_t> {
    ZYM_SCALAR_MEMBERS(Fru::GenerationId);
};

} // namespace Fru

namespace Units {

using Zym::valueToStrep;

// The number is a double, so <=> gives a partial ordering, and a NaN is not equal even to itself.
struct ZYM_API Celsius : Zym::Scalar<Celsius, double> {
    ZYM_SCALAR_MEMBERS(Units::Celsius);
};

} // namespace Units

#undef ZYM_SCALAR_MEMBERS
