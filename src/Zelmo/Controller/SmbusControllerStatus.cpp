#include <Zelmo/Controller/SmbusControllerStatus.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

SmbusControllerStatus::SmbusControllerStatus(Zym::Name name,
                                             Zym::Ptr<SmbusControllerConfig> const& config)
    : Entity(std::move(name)), config_(config) {}

Zym::Ptr<Gpio::PinStatus> SmbusControllerStatus::gpioIs(Zym::String8 pinName, Gpio::PinId id,
                                                        unsigned char count) {
    return instantiate<Schema::Gpio>(*this, pinName, id, count);
}

Zym::Ptr<Gpio::PinStatus> SmbusControllerStatus::gpioDel(Gpio::PinId id) {
    return remove<Schema::Gpio>(*this, id);
}

Zym::Ptr<Gpio::PinStatus> SmbusControllerStatus::gpioDel(GpioMap::Iterator& it) {
    return remove<Schema::Gpio>(*this, it);
}

void SmbusControllerStatus::gpioDelAll() {
    removeAll<Schema::Gpio>(*this, &SmbusControllerStatus::gpioDel);
}

Zym::Ptr<SmbusControllerStatus::ZymGpio>
SmbusControllerStatus::newGpio(Zym::String8 pinName, Gpio::PinId id, unsigned char count) {
    return newChild<Schema::Gpio>(*this, pinName, id, count);
}

void SmbusControllerStatus::gpioNotify(Gpio::PinId id) { notify<Schema::Gpio>(*this, id); }

void SmbusControllerStatus::stateIs(State state) { assign<Schema::State>(*this, state); }

void SmbusControllerStatus::resetCountIs(unsigned resetCount) {
    assign<Schema::ResetCount>(*this, resetCount);
}

ZYM_DEFINE_ENUM(SmbusControllerStatus::, SmbusControllerStatus_, State, zymInitZelmoController)

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::SmbusControllerStatus, Zym::GenericIfEntity,
                      ZELMO_SMBUS_CONTROLLER_STATUS_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, SmbusControllerStatus,
                  ZELMO_SMBUS_CONTROLLER_STATUS_NAMES, zymInitZelmoController);
ZYM_DEFINE_PARSER(Hardware::FanController::SmbusControllerStatus::State);
