#include <Zelmo/Controller/ControllerConfigGenericIf.h>
#include <Zelmo/Controller/SmbusControllerConfig.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

SmbusControllerConfig::SmbusControllerConfig(Zym::Name name, Zym::String8 model,
                                             Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                                             Fru::GenerationId generationId)
    : ControllerConfig(std::move(name)), model_(std::move(model)), ivroDesc_(ivroDesc),
      generationId_(generationId) {}

Zym::Ptr<TempSensorConfig> SmbusControllerConfig::tempSensorConfigIs(
    TempSensorId id,
    Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
    Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus) {
    return instantiate<Schema::TempSensorConfig>(*this, id, tempSensorEnvConfig,
                                                 tempSensorEnvStatus);
}

Zym::Ptr<TempSensorConfig> SmbusControllerConfig::tempSensorConfigDel(TempSensorId id) {
    return remove<Schema::TempSensorConfig>(*this, id);
}

Zym::Ptr<TempSensorConfig>
SmbusControllerConfig::tempSensorConfigDel(TempSensorConfigMap::Iterator& it) {
    return remove<Schema::TempSensorConfig>(*this, it);
}

void SmbusControllerConfig::tempSensorConfigDelAll() {
    removeAll<Schema::TempSensorConfig>(*this, &SmbusControllerConfig::tempSensorConfigDel);
}

Zym::Ptr<TempSensorConfig> SmbusControllerConfig::newTempSensorConfig(
    TempSensorId id,
    Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
    Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus) {
    return newChild<Schema::TempSensorConfig>(*this, id, tempSensorEnvConfig, tempSensorEnvStatus);
}

void SmbusControllerConfig::tempSensorConfigNotify(TempSensorId id) {
    notify<Schema::TempSensorConfig>(*this, id);
}

Zym::Ptr<VoltageSensorConfig> SmbusControllerConfig::voltageSensorConfigIs(
    VoltageSensorId id,
    Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
    Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus) {
    return instantiate<Schema::VoltageSensorConfig>(*this, id, voltageSensorEnvConfig,
                                                    voltageSensorEnvStatus);
}

Zym::Ptr<VoltageSensorConfig> SmbusControllerConfig::voltageSensorConfigDel(VoltageSensorId id) {
    return remove<Schema::VoltageSensorConfig>(*this, id);
}

Zym::Ptr<VoltageSensorConfig>
SmbusControllerConfig::voltageSensorConfigDel(VoltageSensorConfigMap::Iterator& it) {
    return remove<Schema::VoltageSensorConfig>(*this, it);
}

void SmbusControllerConfig::voltageSensorConfigDelAll() {
    removeAll<Schema::VoltageSensorConfig>(*this, &SmbusControllerConfig::voltageSensorConfigDel);
}

Zym::Ptr<VoltageSensorConfig> SmbusControllerConfig::newVoltageSensorConfig(
    VoltageSensorId id,
    Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
    Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus) {
    return newChild<Schema::VoltageSensorConfig>(*this, id, voltageSensorEnvConfig,
                                                 voltageSensorEnvStatus);
}

void SmbusControllerConfig::voltageSensorConfigNotify(VoltageSensorId id) {
    notify<Schema::VoltageSensorConfig>(*this, id);
}

Zym::Ptr<Gpio::PinConfig> SmbusControllerConfig::gpioIs(Zym::String8 pinName, Gpio::PinId id,
                                                        unsigned char count,
                                                        Gpio::PinConfig::ActiveType activeType,
                                                        Gpio::PinConfig::Direction direction,
                                                        unsigned defaultVal) {
    return instantiate<Schema::Gpio>(*this, pinName, id, count, activeType, direction, defaultVal);
}

Zym::Ptr<Gpio::PinConfig> SmbusControllerConfig::gpioDel(Gpio::PinId id) {
    return remove<Schema::Gpio>(*this, id);
}

Zym::Ptr<Gpio::PinConfig> SmbusControllerConfig::gpioDel(GpioMap::Iterator& it) {
    return remove<Schema::Gpio>(*this, it);
}

void SmbusControllerConfig::gpioDelAll() {
    removeAll<Schema::Gpio>(*this, &SmbusControllerConfig::gpioDel);
}

Zym::Ptr<SmbusControllerConfig::ZymGpio>
SmbusControllerConfig::newGpio(Zym::String8 pinName, Gpio::PinId id, unsigned char count,
                               Gpio::PinConfig::ActiveType activeType,
                               Gpio::PinConfig::Direction direction, unsigned defaultVal) {
    return newChild<Schema::Gpio>(*this, pinName, id, count, activeType, direction, defaultVal);
}

void SmbusControllerConfig::gpioNotify(Gpio::PinId id) { notify<Schema::Gpio>(*this, id); }

void SmbusControllerConfig::resetRequestIs(bool resetRequest) {
    assign<Schema::ResetRequest>(*this, resetRequest);
}

void SmbusControllerConfig::readyIs(bool ready) { assign<Schema::Ready>(*this, ready); }

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::SmbusControllerConfig,
                      Hardware::FanController::ControllerConfig::GenericIf_,
                      ZELMO_SMBUS_CONTROLLER_CONFIG_NAMES, ZELMO_CONTROLLER_CONFIG_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, SmbusControllerConfig,
                  ZELMO_SMBUS_CONTROLLER_CONFIG_NAMES, zymInitZelmoController);
