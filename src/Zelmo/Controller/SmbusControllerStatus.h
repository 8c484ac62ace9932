#pragma once

#include <Zelmo/Controller/SmbusControllerConfig.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/PinStatus.h>

namespace Hardware::FanController {

/// The observed state of a fan controller on an SMBus.
class ZYM_API SmbusControllerStatus : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(SmbusControllerStatus);

    enum State : std::uint32_t { unknown, initialized, failed };
    ZYM_ENUM_MEMBERS(State);

    SmbusControllerStatus(Zym::Name name, Zym::Ptr<SmbusControllerConfig> const& config);

    /// The controller's configuration.
    Zym::Ptr<SmbusControllerConfig> config() const { return config_; }
    Zym::Ptr<SmbusControllerConfig> config() { return counted(config_); }

    class ZymGpio : public Zym::Model::PinEntry<Gpio::PinStatus> {
        using PinEntry::PinEntry;
    };
    using GpioMap = Zym::HashMap<ZymGpio, Gpio::PinId, Gpio::PinStatus>;
    /// Its pins, each named by the text form of its id.
    GpioMap const& gpio() const { return gpio_; }
    GpioMap const& gpio() { return counted(gpio_); }
    /// Null if there is none.
    Zym::Ptr<Gpio::PinStatus> gpio(Gpio::PinId id) const { return Zym::Model::lookUp(gpio_, id); }
    Zym::Ptr<Gpio::PinStatus> gpio(Gpio::PinId id) {
        return Zym::Model::lookUp(counted(gpio_), id);
    }
    /// Answers the member, which is made if there is none.
    /// An existing one is answered as it is, whatever the other arguments say.
    Zym::Ptr<Gpio::PinStatus> gpioIs(Zym::String8 pinName, Gpio::PinId id, unsigned char count);
    /// These answer what they removed.
    Zym::Ptr<Gpio::PinStatus> gpioDel(Gpio::PinId id);
    Zym::Ptr<Gpio::PinStatus> gpioDel(GpioMap::Iterator& it);
    void gpioDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymGpio> newGpio(Zym::String8 pinName, Gpio::PinId id, unsigned char count);
    void gpioNotify(Gpio::PinId id);

    /// Whether the controller works.
    State state() const { return state_; }
    State state() { return counted(state_); }
    void stateIs(State state);

    /// How often it has been reset.
    unsigned resetCount() const { return resetCount_; }
    unsigned resetCount() { return counted(resetCount_); }
    void resetCountIs(unsigned resetCount);

    ZYM_COLLECTION_MEMBER(storedName());

private:
    Zym::Ptr<SmbusControllerConfig> config_;
    GpioMap gpio_;
    State state_ = unknown;
    unsigned resetCount_ = 0;
};

ZYM_ENUM_TABLE(Hardware::FanController, SmbusControllerStatus::, State, "unknown", "initialized",
               "failed");

class ZYM_API SmbusControllerStatus::NotifieeConst
    : public Zym::Model::NotifieeOf<SmbusControllerStatus> {
public:
    virtual void onGpio(Gpio::PinId /*id*/) {}
    ZYM_COLLECTION_HOOKS(Gpio, gpio, Gpio::PinId);
    virtual void onState() {}
    virtual void onResetCount() {}
};

struct SmbusControllerStatus::Schema : Zym::Model::EntityTable<SmbusControllerStatus> {
    static constexpr std::string_view qualifiedName =
        "Hardware::FanController::SmbusControllerStatus";
    using Enumerations = Zym::Model::List<Self::State>;

    using Config = Parameter<258, "config", &Self::config_>;
    using Gpio =
        Pins<259, "gpio", &Self::gpio_, &Self::gpioIs, &Self::gpioDel, &Self::gpioNotify,
             &NotifieeConst::onGpio, &NotifieeConst::gpioLastKey, &NotifieeConst::gpioChangeCount>;
    using State = Single<260, "state", &Self::state_, &Self::stateIs, &NotifieeConst::onState>;
    using ResetCount = Single<261, "resetCount", &Self::resetCount_, &Self::resetCountIs,
                              &NotifieeConst::onResetCount>;

    using All = Attributes<Config, Gpio, State, ResetCount>;
    using Key = EntityName;
};

#define ZELMO_SMBUS_CONTROLLER_STATUS_NAMES(X, E)                                                  \
    X(E, Children, Gpio, gpio)                                                                     \
    X(E, Single, State, state)                                                                     \
    X(E, Single, ResetCount, resetCount)

ZYM_DECLARE_COMPANIONS(SmbusControllerStatus, ZELMO_SMBUS_CONTROLLER_STATUS_NAMES);

} // namespace Hardware::FanController
