#pragma once

#include <Zelmo/Controller/ExpectedFanRpmRange.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/PinStatus.h>
#include <ZymSiblings/PlainEntities.h>

namespace Hardware::FanController {

/// One fan of a controller, which names it by the text form of its id.
class ZYM_API FanConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(FanConfig);

    FanConfig(Zym::Name name, Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId,
              unsigned maxRpm, unsigned char tachPulsesPerRevolution,
              Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
              Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus, bool dualFan,
              unsigned char inletFanTachId, unsigned char outletFanTachId,
              Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus);

    /// What people call the fan.
    Zym::String8 fanName() const { return fanName_; }
    Zym::String8 fanName() { return counted(fanName_); }

    /// The key of the fan in its controller.
    FanId id() const { return id_; }
    FanId id() { return counted(id_); }

    /// The group of fans that are configured together.
    FanConfigGroupId configGroupId() const { return configGroupId_; }
    FanConfigGroupId configGroupId() { return counted(configGroupId_); }
    void configGroupIdIs(FanConfigGroupId configGroupId);

    /// The top speed.
    unsigned maxRpm() const { return maxRpm_; }
    unsigned maxRpm() { return counted(maxRpm_); }

    /// How many tachometer pulses make one revolution.
    unsigned char tachPulsesPerRevolution() const { return tachPulsesPerRevolution_; }
    unsigned char tachPulsesPerRevolution() { return counted(tachPulsesPerRevolution_); }

    /// The fan's configuration in the environment model.
    Zym::Ptr<Environment::Cooling::FanConfig> fanEnvConfig() const { return fanEnvConfig_; }
    Zym::Ptr<Environment::Cooling::FanConfig> fanEnvConfig() { return counted(fanEnvConfig_); }

    /// The fan's state in the environment model.
    Zym::Ptr<Environment::Cooling::FanStatus> fanEnvStatus() const { return fanEnvStatus_; }
    Zym::Ptr<Environment::Cooling::FanStatus> fanEnvStatus() { return counted(fanEnvStatus_); }

    /// Whether it has an inlet and an outlet rotor.
    bool dualFan() const { return dualFan_; }
    bool dualFan() { return counted(dualFan_); }

    /// The tachometer of the inlet rotor.
    unsigned char inletFanTachId() const { return inletFanTachId_; }
    unsigned char inletFanTachId() { return counted(inletFanTachId_); }

    /// The tachometer of the outlet rotor.
    unsigned char outletFanTachId() const { return outletFanTachId_; }
    unsigned char outletFanTachId() { return counted(outletFanTachId_); }

    /// The pin that reports the fan switched on.
    Zym::Ptr<Gpio::PinStatus const> ecbFanOnStatus() const { return ecbFanOnStatus_; }
    Zym::Ptr<Gpio::PinStatus const> ecbFanOnStatus() { return counted(ecbFanOnStatus_); }

    class ZymExpectedFanRpmRange : public Zym::Model::ValueEntry<ExpectedFanRpmRange> {
        using ValueEntry::ValueEntry;
    };
    using ExpectedFanRpmRangeMap =
        Zym::HashMap<ZymExpectedFanRpmRange, unsigned char, ExpectedFanRpmRange>;
    /// The speeds to expect, by PWM setting.
    ExpectedFanRpmRangeMap const& expectedFanRpmRange() const { return expectedFanRpmRange_; }
    ExpectedFanRpmRangeMap const& expectedFanRpmRange() { return counted(expectedFanRpmRange_); }
    /// The all-zero value if there is none.
    ExpectedFanRpmRange expectedFanRpmRange(unsigned char pwm) const {
        return Zym::Model::lookUp(expectedFanRpmRange_, pwm);
    }
    ExpectedFanRpmRange expectedFanRpmRange(unsigned char pwm) {
        return Zym::Model::lookUp(counted(expectedFanRpmRange_), pwm);
    }
    /// Stores the value under its own `pwm`.
    void expectedFanRpmRangeIs(ExpectedFanRpmRange const& value);
    /// These answer what they removed.
    ExpectedFanRpmRange expectedFanRpmRangeDel(unsigned char pwm);
    ExpectedFanRpmRange expectedFanRpmRangeDel(ExpectedFanRpmRangeMap::Iterator& it);
    void expectedFanRpmRangeDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymExpectedFanRpmRange> newExpectedFanRpmRange(ExpectedFanRpmRange const& value);
    void expectedFanRpmRangeNotify(unsigned char pwm);

    ZYM_COLLECTION_MEMBER(id_);

private:
    Zym::String8 fanName_;
    FanId id_;
    FanConfigGroupId configGroupId_;
    unsigned maxRpm_;
    unsigned char tachPulsesPerRevolution_;
    Zym::Ptr<Environment::Cooling::FanConfig> fanEnvConfig_;
    Zym::Ptr<Environment::Cooling::FanStatus> fanEnvStatus_;
    bool dualFan_;
    unsigned char inletFanTachId_;
    unsigned char outletFanTachId_;
    Zym::Ptr<Gpio::PinStatus const> ecbFanOnStatus_;
    ExpectedFanRpmRangeMap expectedFanRpmRange_;
};

class ZYM_API FanConfig::NotifieeConst : public Zym::Model::NotifieeOf<FanConfig> {
public:
    virtual void onConfigGroupId() {}
    virtual void onExpectedFanRpmRange(unsigned char /*pwm*/) {}
    ZYM_COLLECTION_HOOKS(ExpectedFanRpmRange, expectedFanRpmRange, unsigned char);
};

struct FanConfig::Schema : Zym::Model::EntityTable<FanConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::FanController::FanConfig";

    using FanName = Parameter<258, "fanName", &Self::fanName_>;
    using Id = Parameter<259, "id", &Self::id_>;
    using ConfigGroupId =
        Setting<260, "configGroupId", &Self::configGroupId_, &Self::configGroupIdIs,
                &NotifieeConst::onConfigGroupId, startsClean>;
    using MaxRpm = Parameter<261, "maxRpm", &Self::maxRpm_>;
    using TachPulsesPerRevolution =
        Parameter<262, "tachPulsesPerRevolution", &Self::tachPulsesPerRevolution_>;
    using FanEnvConfig = Parameter<263, "fanEnvConfig", &Self::fanEnvConfig_>;
    using FanEnvStatus = Parameter<264, "fanEnvStatus", &Self::fanEnvStatus_>;
    using DualFan = Parameter<265, "dualFan", &Self::dualFan_>;
    using InletFanTachId = Parameter<266, "inletFanTachId", &Self::inletFanTachId_>;
    using OutletFanTachId = Parameter<267, "outletFanTachId", &Self::outletFanTachId_>;
    using EcbFanOnStatus = Parameter<268, "ecbFanOnStatus", &Self::ecbFanOnStatus_>;
    using ExpectedFanRpmRange =
        ValueCollection<269, "expectedFanRpmRange", &Self::expectedFanRpmRange_,
                        &Self::expectedFanRpmRangeIs, &Self::expectedFanRpmRangeDel,
                        &Self::expectedFanRpmRangeNotify, &NotifieeConst::onExpectedFanRpmRange,
                        &NotifieeConst::expectedFanRpmRangeLastKey,
                        &NotifieeConst::expectedFanRpmRangeChangeCount>;

    using All = Attributes<FanName, Id, ConfigGroupId, MaxRpm, TachPulsesPerRevolution,
                           FanEnvConfig, FanEnvStatus, DualFan, InletFanTachId, OutletFanTachId,
                           EcbFanOnStatus, ExpectedFanRpmRange>;
    using Key = Id;
};

#define ZELMO_FAN_CONFIG_NAMES(X, E)                                                               \
    X(E, Single, ConfigGroupId, configGroupId)                                                     \
    X(E, Values, ExpectedFanRpmRange, expectedFanRpmRange)

ZYM_DECLARE_COMPANIONS(FanConfig, ZELMO_FAN_CONFIG_NAMES);

} // namespace Hardware::FanController
