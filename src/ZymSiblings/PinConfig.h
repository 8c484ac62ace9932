/*
 * Declares an entity for one pin whose direction alone can change once it is constructed. Each
 * attribute has a const getter that reads the member and a non-const one that passes it through
 * counted. The nested Schema describes the same members again as numbered and named attributes,
 * and the macros at the end take the name list that matches it.
 */
#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>

namespace Hardware::Gpio {

/// How a GPIO pin is set up.
class ZYM_API PinConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(PinConfig);

    enum ActiveType : std::uint32_t { activeHigh, activeLow };
    ZYM_ENUM_MEMBERS(ActiveType);

    enum Direction : std::uint32_t { input, output };
    ZYM_ENUM_MEMBERS(Direction);

    PinConfig(Zym::Name name, Zym::String8 pinName, PinId id, unsigned char count,
              ActiveType activeType, Direction direction, unsigned defaultVal);

    /// What people call the pin.
    Zym::String8 pinName() const { return pinName_; }
    // Overload resolution picks this form on a non-const object, even if the caller only reads. A
    // const handle takes the other form and bypasses counted.
    Zym::String8 pinName() { return counted(pinName_); }

    /// The key of the pin in its owner.
    PinId id() const { return id_; }
    PinId id() { return counted(id_); }

    /// How many adjacent lines it spans.
    unsigned char count() const { return count_; }
    unsigned char count() { return counted(count_); }

    /// Which level means active.
    ActiveType activeType() const { return activeType_; }
    ActiveType activeType() { return counted(activeType_); }

    /// Whether it is read or driven.
    Direction direction() const { return direction_; }
    Direction direction() { return counted(direction_); }
    // The other five attributes have no setter and keep what the constructor gave them.
    void directionIs(Direction direction);

    /// What it is driven to at first.
    unsigned defaultVal() const { return defaultVal_; }
    unsigned defaultVal() { return counted(defaultVal_); }

    // This is the same member that Schema names as Key. It has no setter, so the key cannot change
    // under a collection that holds the entity.
    ZYM_COLLECTION_MEMBER(id_);

private:
    Zym::String8 pinName_;
    PinId id_;
    unsigned char count_;
    ActiveType activeType_;
    Direction direction_;
    unsigned defaultVal_;
};

ZYM_ENUM_TABLE(Hardware::Gpio, PinConfig::, ActiveType, "activeHigh", "activeLow");

ZYM_ENUM_TABLE(Hardware::Gpio, PinConfig::, Direction, "input", "output");

class ZYM_API PinConfig::NotifieeConst : public Zym::Model::NotifieeOf<PinConfig> {
public:
    // Empty rather than pure, so an observer overrides it only if it cares about the direction.
    virtual void onDirection() {}
};

// A Setting also names a setter and a callback, while a Parameter names just the member. Inside
// this struct ActiveType and Direction are attributes, so the enumerations of the same names have
// to be written with Self.
struct PinConfig::Schema : Zym::Model::EntityTable<PinConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::Gpio::PinConfig";
    using Enumerations = Zym::Model::List<Self::ActiveType, Self::Direction>;

    using PinName = Parameter<258, "pinName", &Self::pinName_>;
    using Id = Parameter<259, "id", &Self::id_>;
    using Count = Parameter<260, "count", &Self::count_>;
    using ActiveType = Parameter<261, "activeType", &Self::activeType_>;
    using Direction = Setting<262, "direction", &Self::direction_, &Self::directionIs,
                              &NotifieeConst::onDirection>;
    using DefaultVal = Parameter<263, "defaultVal", &Self::defaultVal_>;

    using All = Attributes<PinName, Id, Count, ActiveType, Direction, DefaultVal>;
    using Key = Id;
};

// Lists the attributes that can change, which is direction alone. The source file expands the same
// list, so declarations and definitions stay in step.
#define ZYM_PIN_CONFIG_NAMES(X, E) X(E, Single, Direction, direction)

ZYM_DECLARE_COMPANIONS(PinConfig, ZYM_PIN_CONFIG_NAMES);

} // namespace Hardware::Gpio
