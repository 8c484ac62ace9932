#include <Zelmo/Controller/ControllerConfig.h>
#include <Zelmo/Controller/ControllerConfigGenericIf.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

ControllerConfig::ControllerConfig(Zym::Name name) : Entity(std::move(name)) {}

Zym::Ptr<FanConfig>
ControllerConfig::fanConfigIs(Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId,
                              unsigned maxRpm, unsigned char tachPulsesPerRevolution,
                              Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
                              Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus,
                              bool dualFan, unsigned char inletFanTachId,
                              unsigned char outletFanTachId,
                              Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus) {
    return instantiate<Schema::FanConfig>(*this, fanName, id, configGroupId, maxRpm,
                                          tachPulsesPerRevolution, fanEnvConfig, fanEnvStatus,
                                          dualFan, inletFanTachId, outletFanTachId, ecbFanOnStatus);
}

Zym::Ptr<FanConfig> ControllerConfig::fanConfigDel(FanId id) {
    return remove<Schema::FanConfig>(*this, id);
}

Zym::Ptr<FanConfig> ControllerConfig::fanConfigDel(FanConfigMap::Iterator& it) {
    return remove<Schema::FanConfig>(*this, it);
}

void ControllerConfig::fanConfigDelAll() {
    removeAll<Schema::FanConfig>(*this, &ControllerConfig::fanConfigDel);
}

Zym::Ptr<FanConfig>
ControllerConfig::newFanConfig(Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId,
                               unsigned maxRpm, unsigned char tachPulsesPerRevolution,
                               Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
                               Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus,
                               bool dualFan, unsigned char inletFanTachId,
                               unsigned char outletFanTachId,
                               Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus) {
    return newChild<Schema::FanConfig>(*this, fanName, id, configGroupId, maxRpm,
                                       tachPulsesPerRevolution, fanEnvConfig, fanEnvStatus, dualFan,
                                       inletFanTachId, outletFanTachId, ecbFanOnStatus);
}

void ControllerConfig::fanConfigNotify(FanId id) { notify<Schema::FanConfig>(*this, id); }

} // namespace Hardware::FanController

ZYM_DEFINE_ENTITY(Hardware::FanController, ControllerConfig, ZELMO_CONTROLLER_CONFIG_NAMES,
                  zymInitZelmoController);
