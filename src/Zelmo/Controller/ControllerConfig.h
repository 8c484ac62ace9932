#pragma once

#include <Zelmo/Controller/FanConfig.h>
#include <ZymModel/Type/Declare.h>

namespace Hardware::FanController {

/// What the configuration of every kind of fan controller has.
class ZYM_API ControllerConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(ControllerConfig);

    explicit ControllerConfig(Zym::Name name);

    using FanConfigMap = Zym::HashMap<FanConfig, FanId, FanConfig>;
    /// The fans that the controller drives.
    FanConfigMap const& fanConfig() const { return fanConfig_; }
    FanConfigMap const& fanConfig() { return counted(fanConfig_); }
    /// Null if there is none.
    Zym::Ptr<FanConfig> fanConfig(FanId id) const { return Zym::Model::lookUp(fanConfig_, id); }
    Zym::Ptr<FanConfig> fanConfig(FanId id) { return Zym::Model::lookUp(counted(fanConfig_), id); }
    /// Answers the member, which is made if there is none.
    /// An existing one takes `configGroupId`; any other difference raises `NameInUseException`.
    /// The group is taken after `fanName` has been compared and before the others, so a
    /// difference in one of those leaves the new group in place.
    virtual Zym::Ptr<FanConfig>
    fanConfigIs(Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId, unsigned maxRpm,
                unsigned char tachPulsesPerRevolution,
                Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
                Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus, bool dualFan,
                unsigned char inletFanTachId, unsigned char outletFanTachId,
                Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus);
    /// These answer what they removed.
    virtual Zym::Ptr<FanConfig> fanConfigDel(FanId id);
    virtual Zym::Ptr<FanConfig> fanConfigDel(FanConfigMap::Iterator& it);
    void fanConfigDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<FanConfig> newFanConfig(Zym::String8 fanName, FanId id, FanConfigGroupId configGroupId,
                                     unsigned maxRpm, unsigned char tachPulsesPerRevolution,
                                     Zym::Ptr<Environment::Cooling::FanConfig> const& fanEnvConfig,
                                     Zym::Ptr<Environment::Cooling::FanStatus> const& fanEnvStatus,
                                     bool dualFan, unsigned char inletFanTachId,
                                     unsigned char outletFanTachId,
                                     Zym::Ptr<Gpio::PinStatus const> const& ecbFanOnStatus);
    virtual void fanConfigNotify(FanId id);

private:
    FanConfigMap fanConfig_;
};

class ZYM_API ControllerConfig::NotifieeConst : public Zym::Model::NotifieeOf<ControllerConfig> {
public:
    virtual void onFanConfig(FanId /*id*/) {}
    ZYM_COLLECTION_HOOKS(FanConfig, fanConfig, FanId);
};

struct ControllerConfig::Schema : Zym::Model::EntityTable<ControllerConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::FanController::ControllerConfig";

    using FanConfig = Children<258, "fanConfig", &Self::fanConfig_, &Self::fanConfigIs,
                               &Self::fanConfigDel, &Self::fanConfigNotify,
                               &NotifieeConst::onFanConfig, &NotifieeConst::fanConfigLastKey,
                               &NotifieeConst::fanConfigChangeCount, virtualOperations>;

    using All = Attributes<FanConfig>;
};

#define ZELMO_CONTROLLER_CONFIG_NAMES(X, E) X(E, Children, FanConfig, fanConfig)

ZYM_DECLARE_COMPANIONS(ControllerConfig, ZELMO_CONTROLLER_CONFIG_NAMES);

} // namespace Hardware::FanController
