#pragma once

#include <Zelmo/Controller/ControllerConfig.h>
#include <Zelmo/Controller/TempSensorConfig.h>
#include <Zelmo/Controller/VoltageSensorConfig.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/IvroDesc.h>
#include <ZymSiblings/PinConfig.h>

namespace Hardware::FanController {

/// The configuration of a fan controller on an SMBus.
class ZYM_API SmbusControllerConfig : public ControllerConfig {
    ZYM_ENTITY_MEMBERS(SmbusControllerConfig);

    SmbusControllerConfig(Zym::Name name, Zym::String8 model,
                          Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                          Fru::GenerationId generationId);

    /// The model of the controller.
    Zym::String8 model() const { return model_; }
    Zym::String8 model() { return counted(model_); }

    /// How to reach it.
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDesc() const { return ivroDesc_; }
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDesc() { return counted(ivroDesc_); }

    /// Tells it from earlier units in the same place.
    Fru::GenerationId generationId() const { return generationId_; }
    Fru::GenerationId generationId() { return counted(generationId_); }

    using TempSensorConfigMap = Zym::HashMap<TempSensorConfig, TempSensorId, TempSensorConfig>;
    /// Its temperature sensors.
    TempSensorConfigMap const& tempSensorConfig() const { return tempSensorConfig_; }
    TempSensorConfigMap const& tempSensorConfig() { return counted(tempSensorConfig_); }
    /// Null if there is none.
    Zym::Ptr<TempSensorConfig> tempSensorConfig(TempSensorId id) const {
        return Zym::Model::lookUp(tempSensorConfig_, id);
    }
    Zym::Ptr<TempSensorConfig> tempSensorConfig(TempSensorId id) {
        return Zym::Model::lookUp(counted(tempSensorConfig_), id);
    }
    /// Answers the member, which is made if there is none.
    /// Other arguments than an existing one has raise `NameInUseException`.
    virtual Zym::Ptr<TempSensorConfig> tempSensorConfigIs(
        TempSensorId id,
        Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
        Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus);
    /// These answer what they removed.
    virtual Zym::Ptr<TempSensorConfig> tempSensorConfigDel(TempSensorId id);
    virtual Zym::Ptr<TempSensorConfig> tempSensorConfigDel(TempSensorConfigMap::Iterator& it);
    void tempSensorConfigDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<TempSensorConfig> newTempSensorConfig(
        TempSensorId id,
        Zym::Ptr<Environment::Temperature::TempSensorConfig> const& tempSensorEnvConfig,
        Zym::Ptr<Environment::Temperature::TempSensorStatus> const& tempSensorEnvStatus);
    virtual void tempSensorConfigNotify(TempSensorId id);

    using VoltageSensorConfigMap =
        Zym::HashMap<VoltageSensorConfig, VoltageSensorId, VoltageSensorConfig>;
    /// Its voltage sensors.
    VoltageSensorConfigMap const& voltageSensorConfig() const { return voltageSensorConfig_; }
    VoltageSensorConfigMap const& voltageSensorConfig() { return counted(voltageSensorConfig_); }
    /// Null if there is none.
    Zym::Ptr<VoltageSensorConfig> voltageSensorConfig(VoltageSensorId id) const {
        return Zym::Model::lookUp(voltageSensorConfig_, id);
    }
    Zym::Ptr<VoltageSensorConfig> voltageSensorConfig(VoltageSensorId id) {
        return Zym::Model::lookUp(counted(voltageSensorConfig_), id);
    }
    /// Answers the member, which is made if there is none.
    /// Other arguments than an existing one has raise `NameInUseException`.
    virtual Zym::Ptr<VoltageSensorConfig> voltageSensorConfigIs(
        VoltageSensorId id,
        Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
        Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus);
    /// These answer what they removed.
    virtual Zym::Ptr<VoltageSensorConfig> voltageSensorConfigDel(VoltageSensorId id);
    virtual Zym::Ptr<VoltageSensorConfig>
    voltageSensorConfigDel(VoltageSensorConfigMap::Iterator& it);
    void voltageSensorConfigDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<VoltageSensorConfig> newVoltageSensorConfig(
        VoltageSensorId id,
        Zym::Ptr<Environment::Power::VoltageRailConfig> const& voltageSensorEnvConfig,
        Zym::Ptr<Environment::Power::VoltageRailStatus> const& voltageSensorEnvStatus);
    virtual void voltageSensorConfigNotify(VoltageSensorId id);

    class ZymGpio : public Zym::Model::PinEntry<Gpio::PinConfig> {
        using PinEntry::PinEntry;
    };
    using GpioMap = Zym::HashMap<ZymGpio, Gpio::PinId, Gpio::PinConfig>;
    /// Its pins, each named by the text form of its id.
    GpioMap const& gpio() const { return gpio_; }
    GpioMap const& gpio() { return counted(gpio_); }
    /// Null if there is none.
    Zym::Ptr<Gpio::PinConfig> gpio(Gpio::PinId id) const { return Zym::Model::lookUp(gpio_, id); }
    Zym::Ptr<Gpio::PinConfig> gpio(Gpio::PinId id) {
        return Zym::Model::lookUp(counted(gpio_), id);
    }
    /// Answers the member, which is made if there is none.
    /// An existing one is answered as it is, whatever the other arguments say.
    virtual Zym::Ptr<Gpio::PinConfig> gpioIs(Zym::String8 pinName, Gpio::PinId id,
                                             unsigned char count,
                                             Gpio::PinConfig::ActiveType activeType,
                                             Gpio::PinConfig::Direction direction,
                                             unsigned defaultVal);
    /// These answer what they removed.
    virtual Zym::Ptr<Gpio::PinConfig> gpioDel(Gpio::PinId id);
    virtual Zym::Ptr<Gpio::PinConfig> gpioDel(GpioMap::Iterator& it);
    void gpioDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymGpio> newGpio(Zym::String8 pinName, Gpio::PinId id, unsigned char count,
                              Gpio::PinConfig::ActiveType activeType,
                              Gpio::PinConfig::Direction direction, unsigned defaultVal);
    virtual void gpioNotify(Gpio::PinId id);

    /// Whether a reset is asked for.
    bool resetRequest() const { return resetRequest_; }
    bool resetRequest() { return counted(resetRequest_); }
    virtual void resetRequestIs(bool resetRequest);

    /// Whether the configuration is complete.
    bool ready() const { return ready_; }
    bool ready() { return counted(ready_); }
    virtual void readyIs(bool ready);

    ZYM_COLLECTION_MEMBER(storedName());

private:
    Zym::String8 model_;
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDesc_;
    Fru::GenerationId generationId_;
    TempSensorConfigMap tempSensorConfig_;
    VoltageSensorConfigMap voltageSensorConfig_;
    GpioMap gpio_;
    bool resetRequest_ = false;
    bool ready_ = false;
};

class ZYM_API SmbusControllerConfig::NotifieeConst
    : public Zym::Model::DerivedNotifieeOf<SmbusControllerConfig, ControllerConfig> {
public:
    virtual void onTempSensorConfig(TempSensorId /*id*/) {}
    ZYM_COLLECTION_HOOKS(TempSensorConfig, tempSensorConfig, TempSensorId);
    virtual void onVoltageSensorConfig(VoltageSensorId /*id*/) {}
    ZYM_COLLECTION_HOOKS(VoltageSensorConfig, voltageSensorConfig, VoltageSensorId);
    virtual void onGpio(Gpio::PinId /*id*/) {}
    ZYM_COLLECTION_HOOKS(Gpio, gpio, Gpio::PinId);
    virtual void onResetRequest() {}
    virtual void onReady() {}
};

struct SmbusControllerConfig::Schema
    : Zym::Model::EntityTable<SmbusControllerConfig, ControllerConfig> {
    static constexpr std::string_view qualifiedName =
        "Hardware::FanController::SmbusControllerConfig";

    using Model = Parameter<386, "model", &Self::model_>;
    using IvroDesc = Parameter<387, "ivroDesc", &Self::ivroDesc_>;
    using GenerationId = Parameter<388, "generationId", &Self::generationId_>;
    using TempSensorConfig =
        Children<389, "tempSensorConfig", &Self::tempSensorConfig_, &Self::tempSensorConfigIs,
                 &Self::tempSensorConfigDel, &Self::tempSensorConfigNotify,
                 &NotifieeConst::onTempSensorConfig, &NotifieeConst::tempSensorConfigLastKey,
                 &NotifieeConst::tempSensorConfigChangeCount, virtualOperations>;
    using VoltageSensorConfig =
        Children<390, "voltageSensorConfig", &Self::voltageSensorConfig_,
                 &Self::voltageSensorConfigIs, &Self::voltageSensorConfigDel,
                 &Self::voltageSensorConfigNotify, &NotifieeConst::onVoltageSensorConfig,
                 &NotifieeConst::voltageSensorConfigLastKey,
                 &NotifieeConst::voltageSensorConfigChangeCount, virtualOperations>;
    using Gpio = Pins<391, "gpio", &Self::gpio_, &Self::gpioIs, &Self::gpioDel, &Self::gpioNotify,
                      &NotifieeConst::onGpio, &NotifieeConst::gpioLastKey,
                      &NotifieeConst::gpioChangeCount, virtualOperations>;
    using ResetRequest = Single<392, "resetRequest", &Self::resetRequest_, &Self::resetRequestIs,
                                &NotifieeConst::onResetRequest, virtualOperations>;
    using Ready = Single<393, "ready", &Self::ready_, &Self::readyIs, &NotifieeConst::onReady,
                         virtualOperations>;

    using All = Attributes<Model, IvroDesc, GenerationId, TempSensorConfig, VoltageSensorConfig,
                           Gpio, ResetRequest, Ready>;
    using Key = EntityName;
};

#define ZELMO_SMBUS_CONTROLLER_CONFIG_NAMES(X, E)                                                  \
    X(E, Children, TempSensorConfig, tempSensorConfig)                                             \
    X(E, Children, VoltageSensorConfig, voltageSensorConfig)                                       \
    X(E, Children, Gpio, gpio)                                                                     \
    X(E, Single, ResetRequest, resetRequest)                                                       \
    X(E, Single, Ready, ready)

ZYM_DECLARE_DERIVED_COMPANIONS(SmbusControllerConfig, ZELMO_SMBUS_CONTROLLER_CONFIG_NAMES,
                               ZELMO_CONTROLLER_CONFIG_NAMES);

} // namespace Hardware::FanController
