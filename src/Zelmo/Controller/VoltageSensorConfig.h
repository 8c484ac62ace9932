#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/PlainEntities.h>

namespace Hardware::FanController {

/// One voltage sensor of a controller. Its name is empty.
class ZYM_API VoltageSensorConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(VoltageSensorConfig);

    VoltageSensorConfig(
        VoltageSensorId id,
        Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
        Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus);

    /// The key of the sensor in its controller.
    VoltageSensorId id() const { return id_; }
    VoltageSensorId id() { return counted(id_); }

    /// The sensor's configuration in the environment model.
    Zym::Ptr<Environment::Power::VoltageRailConfig> voltageSensorEnvConfig() const {
        return voltageSensorEnvConfig_;
    }
    Zym::Ptr<Environment::Power::VoltageRailConfig> voltageSensorEnvConfig() {
        return counted(voltageSensorEnvConfig_);
    }

    /// The sensor's state in the environment model.
    Zym::Ptr<Environment::Power::VoltageRailStatus> voltageSensorEnvStatus() const {
        return voltageSensorEnvStatus_;
    }
    Zym::Ptr<Environment::Power::VoltageRailStatus> voltageSensorEnvStatus() {
        return counted(voltageSensorEnvStatus_);
    }

    ZYM_COLLECTION_MEMBER(id_);

private:
    VoltageSensorId id_;
    Zym::Ptr<Environment::Power::VoltageRailConfig> voltageSensorEnvConfig_;
    Zym::Ptr<Environment::Power::VoltageRailStatus> voltageSensorEnvStatus_;
};

class ZYM_API VoltageSensorConfig::NotifieeConst
    : public Zym::Model::NotifieeOf<VoltageSensorConfig> {};

struct VoltageSensorConfig::Schema : Zym::Model::EntityTable<VoltageSensorConfig> {
    static constexpr std::string_view qualifiedName =
        "Hardware::FanController::VoltageSensorConfig";
    static constexpr bool takesName = false;

    using Id = Parameter<258, "id", &Self::id_>;
    using VoltageSensorEnvConfig =
        Parameter<259, "voltageSensorEnvConfig", &Self::voltageSensorEnvConfig_>;
    using VoltageSensorEnvStatus =
        Parameter<260, "voltageSensorEnvStatus", &Self::voltageSensorEnvStatus_>;

    using All = Attributes<Id, VoltageSensorEnvConfig, VoltageSensorEnvStatus>;
    using Key = Id;
};

ZYM_DECLARE_COMPANIONS(VoltageSensorConfig, ZYM_NO_NAMES);

} // namespace Hardware::FanController
