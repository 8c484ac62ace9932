#pragma once

#include <Zelmo/Slot/SlotConfig.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/FdlStatus.h>

namespace Hardware::Fan {

/// The observed state of one fan-tray slot.
class ZYM_API SlotStatus : public FdlStatus {
    ZYM_ENTITY_MEMBERS(SlotStatus);

    enum SlotState : std::uint32_t { unknown, notPresent, present, notPresentOrNoSeeprom };
    ZYM_ENUM_MEMBERS(SlotState);

    SlotStatus(Zym::Name name, Zym::Ptr<SlotConfig const> const& config);

    /// The slot's configuration.
    Zym::Ptr<SlotConfig const> config() const { return config_; }
    Zym::Ptr<SlotConfig const> config() { return counted(config_); }

    /// Whether a tray is in the slot.
    SlotState state() const { return state_; }
    SlotState state() { return counted(state_); }
    void stateIs(SlotState state);

    ZYM_COLLECTION_MEMBER(storedName());

private:
    Zym::Ptr<SlotConfig const> config_;
    SlotState state_ = unknown;
};

ZYM_ENUM_TABLE(Hardware::Fan, SlotStatus::, SlotState, "unknown", "notPresent", "present",
               "notPresentOrNoSeeprom");

class ZYM_API SlotStatus::NotifieeConst
    : public Zym::Model::DerivedNotifieeOf<SlotStatus, FdlStatus> {
public:
    virtual void onState() {}
};

struct SlotStatus::Schema : Zym::Model::EntityTable<SlotStatus, FdlStatus> {
    static constexpr std::string_view qualifiedName = "Hardware::Fan::SlotStatus";
    using Enumerations = Zym::Model::List<Self::SlotState>;

    using Config = Parameter<386, "config", &Self::config_>;
    using State = Single<387, "state", &Self::state_, &Self::stateIs, &NotifieeConst::onState>;

    using All = Attributes<Config, State>;
    using Key = EntityName;
};

#define ZELMO_SLOT_STATUS_NAMES(X, E) X(E, Single, State, state)

ZYM_DECLARE_DERIVED_COMPANIONS(SlotStatus, ZELMO_SLOT_STATUS_NAMES, ZYM_FDL_STATUS_NAMES);

} // namespace Hardware::Fan
