/*
 * Holds the definitions behind the pin configuration: the constructor, which moves its strings
 * into place, the one setter, and the macro expansions for its two enumerations and for the entity
 * itself. The macros are given zymInitSiblings, the function that announces the types of this
 * library.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/PinConfig.h>
#include <ZymSiblings/Registration.h>

namespace Hardware::Gpio {

using namespace Zym::Model;

PinConfig::PinConfig(Zym::Name name, Zym::String8 pinName, PinId id, unsigned char count,
                     ActiveType activeType, Direction direction, unsigned defaultVal)
    : Entity(std::move(name)), pinName_(std::move(pinName)), id_(id), count_(count),
      activeType_(activeType), direction_(direction), defaultVal_(defaultVal) {}

// Goes through the schema entry, which ties direction_ to its setter and to onDirection, rather
// than writing the member here.
void PinConfig::directionIs(Direction direction) { assign<Schema::Direction>(*this, direction); }

ZYM_DEFINE_ENUM(PinConfig::, PinConfig_, ActiveType, zymInitSiblings)

ZYM_DEFINE_ENUM(PinConfig::, PinConfig_, Direction, zymInitSiblings)

} // namespace Hardware::Gpio

ZYM_DEFINE_GENERIC_IF(Hardware::Gpio::PinConfig, Zym::GenericIfEntity, ZYM_PIN_CONFIG_NAMES,
                      ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Gpio, PinConfig, ZYM_PIN_CONFIG_NAMES, zymInitSiblings);
