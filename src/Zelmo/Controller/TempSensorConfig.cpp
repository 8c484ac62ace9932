#include <Zelmo/Controller/TempSensorConfig.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

TempSensorConfig::TempSensorConfig(
    TempSensorId id,
    Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
    Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus)
    : Entity(Zym::Name()), id_(id), tempSensorEnvConfig_(tempSensorEnvConfig),
      tempSensorEnvStatus_(tempSensorEnvStatus) {}

void TempSensorConfig::alertDisabledIs(bool alertDisabled) {
    assign<Schema::AlertDisabled>(*this, alertDisabled);
}

void TempSensorConfig::shutdownTempOverrideIs(Units::Celsius const& shutdownTempOverride) {
    assign<Schema::ShutdownTempOverride>(*this, shutdownTempOverride);
}

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::TempSensorConfig, Zym::GenericIfEntity,
                      ZELMO_TEMP_SENSOR_CONFIG_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, TempSensorConfig, ZELMO_TEMP_SENSOR_CONFIG_NAMES,
                  zymInitZelmoController);
