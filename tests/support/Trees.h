/*
 * Builds small configuration and state trees with known contents for tests. The free functions
 * make single members from mostly fixed arguments, while Trees holds four roots and can fill or
 * clear them. The number passed to populate decides which ids are added and, through its parity,
 * the values of flags and enumerations, so a call with 1 followed by one with 2 both adds members
 * and changes those already there.
 */
#pragma once

#include <ZelmoController.h>
#include <ZelmoSlot.h>

#include <array>
#include <string>

namespace Support {

using namespace Hardware;
using Zym::make;
using Zym::Ptr;

// `n` becomes the four ids, and its parity picks the remaining settings, so descriptors of 1 and 2
// differ in every argument after the device, while those of 1 and 3 differ in the ids alone.
inline Ptr<SmbusIvro::IvroDesc> addDescriptor(auto& config, Zym::Name name, Ptr<SmbusDevice> device,
                                              std::uint8_t n = 1) {
    bool const odd = n % 2 != 0;
    return config.ivroDescIs(name, device, OrlixAccelId(n), SmbusId(n), SmbusDeviceId(n),
                             odd ? addrOneByte : addrTwoBytes, odd, odd ? delayShort : delayNone,
                             odd ? delayLong : delayShort, odd, odd ? timeoutLong : timeoutShort,
                             OrlixAgentId(n));
}

/// A fan that refers to nothing.
inline Ptr<FanController::FanConfig> addFan(FanController::ControllerConfig& controller,
                                            std::uint8_t id, std::uint8_t group = 0,
                                            unsigned maxRpm = 9000) {
    return controller.fanConfigIs("fan", FanController::FanId(id),
                                  FanController::FanConfigGroupId(group), maxRpm, 2, nullptr,
                                  nullptr, false, 0, 0, nullptr);
}

inline Ptr<Gpio::PinConfig> addPin(FanController::SmbusControllerConfig& controller,
                                   std::uint8_t id, Zym::String8 name = "pin") {
    return controller.gpioIs(name, Gpio::PinId(id), 1, Gpio::PinConfig::activeLow,
                             Gpio::PinConfig::output, 1);
}

// Made on its own and not through a FanController::Config, so it is a member of no root. Its
// descriptor is null.
inline Ptr<FanController::SmbusControllerConfig> makeController() {
    return make<FanController::SmbusControllerConfig>("c", "model", nullptr, Fru::GenerationId(1));
}

/// One root of each kind.
struct Trees {
    Ptr<Fan::Config> slots = Fan::configFactory("slots");
    Ptr<FanController::Config> controllers = FanController::configFactory("controllers");
    Ptr<Fan::Status> slotStates = Fan::statusFactory("slotStates");
    Ptr<FanController::Status> controllerStates = FanController::statusFactory("controllerStates");

    /// The two configurations first.
    std::array<Ptr<Zym::Entity>, 4> roots() const {
        return {slots, controllers, slotStates, controllerStates};
    }

    /// Gives every attribute of every type a value. Those of 1 and 2 differ in whatever can change.
    void populate(std::uint8_t n = 1) const {
        // Controllers go first, as the slots look up the pins of "c". The first call on new trees
        // must be with 1, since later steps change fan, sensor and pin 1 whatever `n` is.
        populateControllers(n);
        populateSlots(n);
    }

    void empty() const {
        // The state roots come before the configurations whose members theirs were created with: a
        // slot status was given its slot, and a controller status its configuration.
        for (auto const& root :
             {Ptr<Zym::Entity>(slotStates), {controllerStates}, {slots}, {controllers}})
            empty(root);
    }
    // `root` must be one of this object's four; the last branch takes whatever is not one of the
    // first three.
    void empty(Ptr<Zym::Entity> const& root) const {
        if (root == slotStates) {
            slotStates->slotStatusDelAll();
        } else if (root == controllerStates) {
            controllerStates->fanControllerDelAll();
        } else if (root == slots) {
            slots->slotConfigDelAll();
            slots->ivroDescDelAll();
            // The default tray and the id map refer to trays, so they are cleared before the trays
            // themselves are deleted.
            slots->defaultFanTrayIs(nullptr);
            slots->fanIdToFanTrayDelAll();
            slots->supportedFanTrayDelAll();
        } else {
            controllers->fanControllerDelAll();
            controllers->ivroDescDelAll();
        }
    }

private:
    // Makes a new entity outside the four trees on each call, named for example "fc1", so a second
    // call with the same `n` still yields a different object.
    template <class T>
    static Ptr<T> loose(char const* name, unsigned n) {
        return make<T>(name + std::to_string(n));
    }

    /// A member's constructor arguments stay, so a second call uses the descriptor that there is.
    static Ptr<SmbusIvro::IvroDesc> descriptor(auto& config, std::uint8_t n) {
        auto const old = config.ivroDesc("bus");
        return addDescriptor(config, "bus", old ? old->device() : make<SmbusDevice>("device"), n);
    }

    void populateControllers(std::uint8_t n) const {
        using namespace FanController;
        using namespace Environment;
        bool const odd = n % 2 != 0;
        auto const config = controllers->fanControllerIs("c", "model", descriptor(*controllers, n),
                                                         Fru::GenerationId(7));
        auto const status = controllerStates->fanControllerIs("c", config);
        status->stateIs(odd ? SmbusControllerStatus::initialized : SmbusControllerStatus::failed);
        status->resetCountIs(n);
        // This pin is used again: the fan below refers to it, and populateSlots finds it by the
        // same id.
        auto const pin = status->gpioIs("on", Gpio::PinId(n), 1);
        config->resetRequestIs(odd);
        config->readyIs(odd);
        addPin(*config, n);
        // Pin 1 is created as an output, so a call with 1 leaves its direction alone and one with
        // 2 turns it to input.
        config->gpio(Gpio::PinId(1))
            ->directionIs(odd ? Gpio::PinConfig::output : Gpio::PinConfig::input);
        config->fanConfigIs("front", FanId(n), FanConfigGroupId(3), 9000, 2,
                            loose<Cooling::FanConfig>("fc", n), loose<Cooling::FanStatus>("fs", n),
                            true, 4, 5, pin);
        // Fan 1 goes from group 3 to 1 in the first call. A call with 2 adds fan 2, which stays in
        // group 3, and moves fan 1 to group 2.
        config->fanConfig(FanId(1))->configGroupIdIs(FanConfigGroupId(n));
        config->fanConfig(FanId(1))->expectedFanRpmRangeIs({40, n, 5000, 1200, 6000});
        config->tempSensorConfigIs(TempSensorId(n), loose<Temperature::TempSensorConfig>("tc", n),
                                   loose<Temperature::TempSensorStatus>("ts", n));
        config->tempSensorConfig(TempSensorId(1))->alertDisabledIs(odd);
        config->tempSensorConfig(TempSensorId(1))->shutdownTempOverrideIs(Units::Celsius(84.5 + n));
        config->voltageSensorConfigIs(VoltageSensorId(n), loose<Power::VoltageRailConfig>("vc", n),
                                      loose<Power::VoltageRailStatus>("vs", n));
    }

    void populateSlots(std::uint8_t n) const {
        bool const odd = n % 2 != 0;
        auto const tray = slots->supportedFanTrayIs("tray");
        tray->modelNameIs("model" + std::to_string(n));
        tray->fanIs(FanLabel(n), loose<Environment::Cooling::FanProperties>("fp", n));
        tray->fanSupportedInSystemIs(!odd);
        tray->fanOutOfDateInSystemIs(odd);
        slots->fanIdToFanTrayIs(n, tray);
        // An even `n` makes the default a second tray, "spare", so the reference itself changes.
        slots->defaultFanTrayIs(odd ? tray : slots->supportedFanTrayIs("spare"));
        descriptor(*slots, n);

        auto const slot = slots->slotConfigIs("slot");
        auto const pin = controllerStates->fanController("c")->gpio(Gpio::PinId(n));
        auto const line = loose<Fru::Gpo>("line", n);
        // For 1 this is 4294967297, which needs more than 32 bits, so a value cut to 32 bits would
        // show as 1.
        slot->seepromOffsetIs(0x1'0000'0000ULL + n);
        slot->redundantSeepromOffsetIs(n);
        slot->seepromEightBitAddrIs(odd);
        slot->diagsModeIs(odd);
        slot->detectionTypeIs(odd ? Fan::SlotConfig::dmSeeprom : Fan::SlotConfig::dmSystem);
        slot->seepromIvroDescIs(loose<IvroDesc>("eeprom", n));
        slot->redundantSeepromIvroDescIs(loose<IvroDesc>("spare", n));
        // `line` and `pin` are each set in several attributes, so the slot has different
        // attributes that refer to one object.
        slot->presentGpoIs(line);
        slot->fanIdGpoIs(n, line);
        slot->presentGpioStatusIs(pin);
        slot->fanIdGpioStatusIs(n, pin);
        slot->smbusClockGpoIs(loose<Fru::Gpo>("clock", n));
        slot->smbusDataGpoIs(loose<Fru::Gpo>("data", n));
        slot->ecbFanOnConfigIs(controllers->fanController("c")->gpio(Gpio::PinId(n)));
        slot->ecbFanOnStatusIs(pin);
        slot->smbResetStatusIs(pin);
        slot->readyIs(odd);

        auto const status = slotStates->slotStatusIs("slot", slot);
        auto const text = [n](char const* what) { return what + std::to_string(n); };
        status->lastPresentTimeIs(0.5 + n);
        status->compressedFdlIs(text("fdl"));
        status->compressedFdlPart2Is(text("part"));
        status->prefdlIs(text("pre"));
        status->fdlErrorIs(odd ? FdlStatus::readError : FdlStatus::formatError);
        status->fdlErrorStrIs(text("error"));
        status->confirmFieldLenIs(n);
        status->confirmFieldOffsetIs(n);
        status->confirmStrIs(text("confirm"));
        status->stateIs(odd ? Fan::SlotStatus::present : Fan::SlotStatus::notPresent);
    }
};

} // namespace Support
