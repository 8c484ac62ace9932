#include <Zelmo/Controller/VoltageSensorConfig.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

VoltageSensorConfig::VoltageSensorConfig(
    VoltageSensorId id,
    Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
    Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus)
    : Entity(Zym::Name()), id_(id), voltageSensorEnvConfig_(voltageSensorEnvConfig),
      voltageSensorEnvStatus_(voltageSensorEnvStatus) {}

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::VoltageSensorConfig, Zym::GenericIfEntity,
                      ZYM_NO_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, VoltageSensorConfig, ZYM_NO_NAMES,
                  zymInitZelmoController);
