#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>

namespace Hardware::Gpio {

/// Stands for the state of a GPIO pin.
class ZYM_API PinStatus : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(PinStatus);

    PinStatus(Zym::Name name, Zym::String8 pinName, PinId id, unsigned char count);

    /// What people call the pin.
    Zym::String8 pinName() const { return pinName_; }
    Zym::String8 pinName() { return counted(pinName_); }

    /// The key of the pin in its owner.
    PinId id() const { return id_; }
    PinId id() { return counted(id_); }

    /// How many adjacent lines it spans.
    unsigned char count() const { return count_; }
    unsigned char count() { return counted(count_); }

    ZYM_COLLECTION_MEMBER(id_);

private:
    Zym::String8 pinName_;
    PinId id_;
    unsigned char count_;
};

class ZYM_API PinStatus::NotifieeConst : public Zym::Model::NotifieeOf<PinStatus> {};

struct PinStatus::Schema : Zym::Model::EntityTable<PinStatus> {
    static constexpr std::string_view qualifiedName = "Hardware::Gpio::PinStatus";

    using PinName = Parameter<258, "pinName", &Self::pinName_>;
    using Id = Parameter<259, "id", &Self::id_>;
    using Count = Parameter<260, "count", &Self::count_>;

    using All = Attributes<PinName, Id, Count>;
    using Key = Id;
};

ZYM_DECLARE_COMPANIONS(PinStatus, ZYM_NO_NAMES);

} // namespace Hardware::Gpio
