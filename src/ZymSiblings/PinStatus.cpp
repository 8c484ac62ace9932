#include <siblings/PinStatus.h>
#include <siblings/Registration.h>
#include <type/Define.h>

namespace Hardware::Gpio {

PinStatus::PinStatus(Zym::Name name, Zym::String8 pinName, PinId id, unsigned char count)
    : Entity(std::move(name)), pinName_(std::move(pinName)), id_(id), count_(count) {}

} // namespace Hardware::Gpio

ZYM_DEFINE_GENERIC_IF(Hardware::Gpio::PinStatus, Zym::GenericIfEntity, ZYM_NO_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Gpio, PinStatus, ZYM_NO_NAMES, zymInitSiblings);
