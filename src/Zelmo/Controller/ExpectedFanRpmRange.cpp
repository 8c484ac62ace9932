#include <Zelmo/Controller/ExpectedFanRpmRange.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>
#include <ZymModel/Value/ValueText.h>

namespace Hardware::FanController {

using namespace Zym::Model;

class ZYM_HIDDEN ExpectedFanRpmRange::GenericIf_ final
    : public Zym::Generic::ValueInterface<ExpectedFanRpmRange> {
    using ValueInterface::ValueInterface;
};

class ZYM_HIDDEN ExpectedFanRpmRange::_Type final : public ValueDescriptor<GenericIf_> {};

Zym::ZymType* ExpectedFanRpmRange::_fwkType() { return singleton<_Type>(zymInitZelmoController); }

ExpectedFanRpmRange::ExpectedFanRpmRange(Zym::TextPosition& position,
                                         Zym::TextPosition const& end) {
    readFields(*this, position, end);
}

ExpectedFanRpmRange::ExpectedFanRpmRange(Zym::NboAttrLog::In* in, Zym::StreamBogon)
    : ExpectedFanRpmRange(std::make_from_tuple<ExpectedFanRpmRange>(
          Zym::AttrLog::Reader(*in).arguments(Schema::All()))) {}

Zym::String8 valueToStrep(ExpectedFanRpmRange const& value) { return writeFields(value); }

ExpectedFanRpmRange sequenceToValue(Zym::TextPosition& position, Zym::TextPosition const& end,
                                    ExpectedFanRpmRange*) {
    return {position, end};
}

std::ostream& operator<<(std::ostream& stream, ExpectedFanRpmRange const& value) {
    return stream << valueToStrep(value);
}

Zym::Ptr<Zym::NboAttrLog::Out> const& operator<<(Zym::Ptr<Zym::NboAttrLog::Out> const& out,
                                                 ExpectedFanRpmRange const& value) {
    forEach(ExpectedFanRpmRange::Schema::All(), [&]<class A>(A) { out << A::of(value); });
    return out;
}

} // namespace Hardware::FanController

ZYM_DEFINE_PARSER(Hardware::FanController::ExpectedFanRpmRange);
