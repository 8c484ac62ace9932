#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/PlainEntities.h>

#include <limits>

namespace Hardware::FanController {

/// One temperature sensor of a controller. Its name is empty.
class ZYM_API TempSensorConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(TempSensorConfig);

    TempSensorConfig(
        TempSensorId id,
        Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
        Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus);

    /// The key of the sensor in its controller.
    TempSensorId id() const { return id_; }
    TempSensorId id() { return counted(id_); }

    /// The sensor's configuration in the environment model.
    Zym::Ptr<Environment::Temperature::TempSensorConfig> tempSensorEnvConfig() const {
        return tempSensorEnvConfig_;
    }
    Zym::Ptr<Environment::Temperature::TempSensorConfig> tempSensorEnvConfig() {
        return counted(tempSensorEnvConfig_);
    }

    /// The sensor's state in the environment model.
    Zym::Ptr<Environment::Temperature::TempSensorStatus> tempSensorEnvStatus() const {
        return tempSensorEnvStatus_;
    }
    Zym::Ptr<Environment::Temperature::TempSensorStatus> tempSensorEnvStatus() {
        return counted(tempSensorEnvStatus_);
    }

    /// Whether its alert is switched off.
    bool alertDisabled() const { return alertDisabled_; }
    bool alertDisabled() { return counted(alertDisabled_); }
    void alertDisabledIs(bool alertDisabled);

    /// The temperature at which to shut down; at first minus infinity. A NaN is always a change.
    Units::Celsius shutdownTempOverride() const { return shutdownTempOverride_; }
    Units::Celsius shutdownTempOverride() { return counted(shutdownTempOverride_); }
    void shutdownTempOverrideIs(Units::Celsius const& shutdownTempOverride);

    ZYM_COLLECTION_MEMBER(id_);

private:
    TempSensorId id_;
    Zym::Ptr<Environment::Temperature::TempSensorConfig> tempSensorEnvConfig_;
    Zym::Ptr<Environment::Temperature::TempSensorStatus> tempSensorEnvStatus_;
    bool alertDisabled_ = false;
    Units::Celsius shutdownTempOverride_ = Units::Celsius(-std::numeric_limits<double>::infinity());
};

class ZYM_API TempSensorConfig::NotifieeConst : public Zym::Model::NotifieeOf<TempSensorConfig> {
public:
    virtual void onAlertDisabled() {}
    virtual void onShutdownTempOverride() {}
};

struct TempSensorConfig::Schema : Zym::Model::EntityTable<TempSensorConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::FanController::TempSensorConfig";
    static constexpr bool takesName = false;

    using Id = Parameter<258, "id", &Self::id_>;
    using TempSensorEnvConfig = Parameter<259, "tempSensorEnvConfig", &Self::tempSensorEnvConfig_>;
    using TempSensorEnvStatus = Parameter<260, "tempSensorEnvStatus", &Self::tempSensorEnvStatus_>;
    using AlertDisabled = Single<261, "alertDisabled", &Self::alertDisabled_,
                                 &Self::alertDisabledIs, &NotifieeConst::onAlertDisabled>;
    using ShutdownTempOverride =
        Single<262, "shutdownTempOverride", &Self::shutdownTempOverride_,
               &Self::shutdownTempOverrideIs, &NotifieeConst::onShutdownTempOverride>;

    using All = Attributes<Id, TempSensorEnvConfig, TempSensorEnvStatus, AlertDisabled,
                           ShutdownTempOverride>;
    using Key = Id;
};

#define ZELMO_TEMP_SENSOR_CONFIG_NAMES(X, E)                                                       \
    X(E, Single, AlertDisabled, alertDisabled)                                                     \
    X(E, Single, ShutdownTempOverride, shutdownTempOverride)

ZYM_DECLARE_COMPANIONS(TempSensorConfig, ZELMO_TEMP_SENSOR_CONFIG_NAMES);

} // namespace Hardware::FanController
