/*
 * Holds two offsets and two flags as an entity whose values can be read, set and listened to.
 * NotifieeConst has one callback for each value, and Schema ties field, setter and callback
 * together under a name and a number. NotifieeConst has to stand before Schema, which takes the
 * addresses of its members.
 */
#pragma once

#include <ZymModel/Type/Declare.h>

namespace Hardware {

/// Where the descriptor of a field-replaceable unit lies in its serial EEPROM.
class ZYM_API FdlConfig : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(FdlConfig);

    // Both offsets have the same type, so the compiler does not notice if a caller swaps them.
    FdlConfig(Zym::Name name, unsigned long long const& seepromOffset,
              unsigned long long const& redundantSeepromOffset);

    /// Where the descriptor starts.
    unsigned long long seepromOffset() const { return seepromOffset_; }
    // A non-const object selects this overload and a const one the plain read above, so whatever
    // counted does is left out of reads through a const reference.
    unsigned long long seepromOffset() { return counted(seepromOffset_); }
    virtual void seepromOffsetIs(unsigned long long const& seepromOffset);

    /// Where its spare copy starts.
    unsigned long long redundantSeepromOffset() const { return redundantSeepromOffset_; }
    unsigned long long redundantSeepromOffset() { return counted(redundantSeepromOffset_); }
    virtual void redundantSeepromOffsetIs(unsigned long long const& redundantSeepromOffset);

    /// Whether the EEPROM takes one-byte addresses.
    bool seepromEightBitAddr() const { return seepromEightBitAddr_; }
    bool seepromEightBitAddr() { return counted(seepromEightBitAddr_); }
    virtual void seepromEightBitAddrIs(bool seepromEightBitAddr);

    /// Whether the unit is under diagnosis.
    bool diagsMode() const { return diagsMode_; }
    bool diagsMode() { return counted(diagsMode_); }
    virtual void diagsModeIs(bool diagsMode);

private:
    // The offsets have no initializer: a further constructor has to set them, or they hold
    // indeterminate values.
    unsigned long long seepromOffset_;
    unsigned long long redundantSeepromOffset_;
    bool seepromEightBitAddr_ = false;
    bool diagsMode_ = false;
};

class ZYM_API FdlConfig::NotifieeConst : public Zym::Model::NotifieeOf<FdlConfig> {
public:
    virtual void onSeepromOffset() {}
    virtual void onRedundantSeepromOffset() {}
    virtual void onSeepromEightBitAddr() {}
    virtual void onDiagsMode() {}
};

// Setting marks what the constructor takes as an argument, Single what starts from a default. The
// setters are virtual, so a call through a member pointer kept here reaches an override in a
// derived class.
struct FdlConfig::Schema : Zym::Model::EntityTable<FdlConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::FdlConfig";

    using SeepromOffset =
        Setting<258, "seepromOffset", &Self::seepromOffset_, &Self::seepromOffsetIs,
                &NotifieeConst::onSeepromOffset, virtualOperations>;
    using RedundantSeepromOffset =
        Setting<259, "redundantSeepromOffset", &Self::redundantSeepromOffset_,
                &Self::redundantSeepromOffsetIs, &NotifieeConst::onRedundantSeepromOffset,
                virtualOperations>;
    using SeepromEightBitAddr = Single<260, "seepromEightBitAddr", &Self::seepromEightBitAddr_,
                                       &Self::seepromEightBitAddrIs,
                                       &NotifieeConst::onSeepromEightBitAddr, virtualOperations>;
    using DiagsMode = Single<261, "diagsMode", &Self::diagsMode_, &Self::diagsModeIs,
                             &NotifieeConst::onDiagsMode, virtualOperations>;

    using All = Attributes<SeepromOffset, RedundantSeepromOffset, SeepromEightBitAddr, DiagsMode>;
};

// The third column has to match an alias in Schema and the fourth its accessor. A new attribute
// needs a row here as well as an entry in All.
#define ZYM_FDL_CONFIG_NAMES(X, E)                                                                 \
    X(E, Single, SeepromOffset, seepromOffset)                                                     \
    X(E, Single, RedundantSeepromOffset, redundantSeepromOffset)                                   \
    X(E, Single, SeepromEightBitAddr, seepromEightBitAddr)                                         \
    X(E, Single, DiagsMode, diagsMode)

ZYM_DECLARE_COMPANIONS(FdlConfig, ZYM_FDL_CONFIG_NAMES);

} // namespace Hardware
