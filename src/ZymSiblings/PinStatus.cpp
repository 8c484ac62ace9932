/*
 * Constructs a pin's status and expands the definitions of its type. All its values are fixed at
 * construction, so the macros get empty name lists.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/PinStatus.h>
#include <ZymSiblings/Registration.h>

namespace Hardware::Gpio {

PinStatus::PinStatus(Zym::Name name, Zym::String8 pinName, PinId id, unsigned char count)
    : Entity(std::move(name)), pinName_(std::move(pinName)), id_(id), count_(count) {}

} // namespace Hardware::Gpio

ZYM_DEFINE_GENERIC_IF(Hardware::Gpio::PinStatus, Zym::GenericIfEntity, ZYM_NO_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Gpio, PinStatus, ZYM_NO_NAMES, zymInitSiblings);
