#pragma once

#include <ZymModel/Type/Declare.h>

#include <iosfwd>

namespace Hardware::FanController {

/// The speeds, in revolutions per minute, that a fan should have at one PWM setting. Any numbers
/// will do: nothing checks that a minimum is below its maximum.
class ZYM_API ExpectedFanRpmRange {
public:
    class ZYM_HIDDEN GenericIf_;
    class ZYM_HIDDEN _Type;
    struct Schema;
    static Zym::ZymType* _fwkType();
    Zym::ZymType* fwkType() const { return _fwkType(); }

    constexpr ExpectedFanRpmRange() noexcept = default;
    constexpr ExpectedFanRpmRange(unsigned char setting, unsigned inletMin, unsigned inletMax,
                                  unsigned outletMin, unsigned outletMax) noexcept
        : pwm(setting), inletFanMinRpm(inletMin), inletFanMaxRpm(inletMax),
          outletFanMinRpm(outletMin), outletFanMaxRpm(outletMax) {}
    /// Reads the text form, and moves `position` past it. A field that the text leaves out is 0.
    ExpectedFanRpmRange(Zym::TextPosition& position, Zym::TextPosition const& end);
    /// Reads the wire form.
    ExpectedFanRpmRange(Zym::NboAttrLog::In* in, Zym::StreamBogon);

    bool operator==(ExpectedFanRpmRange const&) const = default;

    unsigned char pwm = 0;
    unsigned inletFanMinRpm = 0;
    unsigned inletFanMaxRpm = 0;
    unsigned outletFanMinRpm = 0;
    unsigned outletFanMaxRpm = 0;
};

/// Value('Hardware::FanController::ExpectedFanRpmRange', ** {'pwm': 40, 'inletFanMinRpm': ...})
ZYM_API Zym::String8 valueToStrep(ExpectedFanRpmRange const& value);
ZYM_API ExpectedFanRpmRange sequenceToValue(Zym::TextPosition& position,
                                            Zym::TextPosition const& end, ExpectedFanRpmRange*);
ZYM_API std::ostream& operator<<(std::ostream& stream, ExpectedFanRpmRange const& value);
ZYM_API Zym::Ptr<Zym::NboAttrLog::Out> const& operator<<(Zym::Ptr<Zym::NboAttrLog::Out> const& out,
                                                         ExpectedFanRpmRange const& value);

struct ExpectedFanRpmRange::Schema : Zym::Model::Vocabulary {
    static constexpr std::string_view qualifiedName =
        "Hardware::FanController::ExpectedFanRpmRange";
    using Self = ExpectedFanRpmRange;

    using Pwm = Parameter<2, "pwm", &Self::pwm>;
    using InletFanMinRpm = Parameter<3, "inletFanMinRpm", &Self::inletFanMinRpm>;
    using InletFanMaxRpm = Parameter<4, "inletFanMaxRpm", &Self::inletFanMaxRpm>;
    using OutletFanMinRpm = Parameter<5, "outletFanMinRpm", &Self::outletFanMinRpm>;
    using OutletFanMaxRpm = Parameter<6, "outletFanMaxRpm", &Self::outletFanMaxRpm>;

    using All = Attributes<Pwm, InletFanMinRpm, InletFanMaxRpm, OutletFanMinRpm, OutletFanMaxRpm>;
    using Key = Pwm;
};

} // namespace Hardware::FanController
