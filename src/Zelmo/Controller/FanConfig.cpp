#include <Zelmo/Controller/FanConfig.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

FanConfig::FanConfig(Zym::Name name, Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId,
                     unsigned maxRpm, unsigned char tachPulsesPerRevolution,
                     Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
                     Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus, bool dualFan,
                     unsigned char inletFanTachId, unsigned char outletFanTachId,
                     Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus)
    : Entity(std::move(name)), fanName_(std::move(fanName)), id_(id), configGroupId_(configGroupId),
      maxRpm_(maxRpm), tachPulsesPerRevolution_(tachPulsesPerRevolution),
      fanEnvConfig_(fanEnvConfig), fanEnvStatus_(fanEnvStatus), dualFan_(dualFan),
      inletFanTachId_(inletFanTachId), outletFanTachId_(outletFanTachId),
      ecbFanOnStatus_(ecbFanOnStatus) {}

void FanConfig::configGroupIdIs(FanConfigGroupId configGroupId) {
    assign<Schema::ConfigGroupId>(*this, configGroupId);
}

void FanConfig::expectedFanRpmRangeIs(ExpectedFanRpmRange const& value) {
    store<Schema::ExpectedFanRpmRange>(*this, value.pwm, value);
}

ExpectedFanRpmRange FanConfig::expectedFanRpmRangeDel(unsigned char pwm) {
    return remove<Schema::ExpectedFanRpmRange>(*this, pwm);
}

ExpectedFanRpmRange FanConfig::expectedFanRpmRangeDel(ExpectedFanRpmRangeMap::Iterator& it) {
    return remove<Schema::ExpectedFanRpmRange>(*this, it);
}

void FanConfig::expectedFanRpmRangeDelAll() {
    removeAll<Schema::ExpectedFanRpmRange>(*this, &FanConfig::expectedFanRpmRangeDel);
}

Zym::Ptr<FanConfig::ZymExpectedFanRpmRange>
FanConfig::newExpectedFanRpmRange(ExpectedFanRpmRange const& value) {
    return newEntry<Schema::ExpectedFanRpmRange>(*this, value);
}

void FanConfig::expectedFanRpmRangeNotify(unsigned char pwm) {
    notify<Schema::ExpectedFanRpmRange>(*this, pwm);
}

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::FanConfig, Zym::GenericIfEntity,
                      ZELMO_FAN_CONFIG_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, FanConfig, ZELMO_FAN_CONFIG_NAMES,
                  zymInitZelmoController);
