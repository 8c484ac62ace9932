/*
 * Checks the text form of values in both directions: valueToStrep() and stringValue() print, and
 * strepToValue(), called through parse(), reads back. The tests go from enumerations to a value
 * type with several fields and on to references, which are written as paths from the root
 * directory. Input that does not fit must end in a RangeException, and the tests look for telling
 * parts of its message. Columns in those messages count from zero. The reference test files a tree
 * in the root directory and has to take it out again.
 */
#include <support/Test.h>

namespace {

using namespace Support;
using Fan::SlotStatus;
using FanController::ExpectedFanRpmRange;
using Zym::RangeException;
using Text = LeakChecked;

template <class T>
T parse(Zym::String8 const& text) {
    return Zym::strepToValue<T>(text, nullptr);
}

// Has 58 characters, which the columns expected below build on. In "'pwm': 256})" the number
// starts 7 further on, at 65, and after a bare "})" the junk starts at 60.
std::string const opening = "Value('Hardware::FanController::ExpectedFanRpmRange', ** {";

TEST_F(Text, EnumerationsRefuseWhatIsNoEnumeratorButPrintIt) {
    // 3 is the last number accepted and 4 the first refused.
    EXPECT_EQ(SlotStatus::SlotStateInstance(3), SlotStatus::notPresentOrNoSeeprom);
    EXPECT_MESSAGE(RangeException, SlotStatus::SlotStateInstance(4), "SlotStatus::SlotState");
    EXPECT_MESSAGE(RangeException, SlotStatus::SlotStateInstance("Present"), "SlotState");
    EXPECT_EQ(valueToStrep(Fan::SlotConfig::dmIntegrated), "'dmIntegrated'");
    EXPECT_EQ(testing::PrintToString(FanController::SmbusControllerStatus::failed), "failed");
    // A number without an enumerator can still be printed. It is shown as signed, so 0xffffffff
    // becomes -1.
    EXPECT_EQ(stringValue(static_cast<SlotStatus::SlotState>(0xffffffff)),
              "SlotStatus::SlotState(-1)");
    EXPECT_EQ(parse<SlotStatus::SlotState>("'present'"), SlotStatus::present);
    EXPECT_MESSAGE(RangeException, parse<SlotStatus::SlotState>("'present'%s"),
                   "junk at column 9 deserializing 'present'%s");
}

// Turns a call that does not compile into false, so that a test can check that an overload is
// lacking.
template <class T>
concept HasTextForm = requires(T value) {
    Zym::valueToStrep(value);
};

TEST_F(Text, APointerIsNotTakenForATruthValue) {
    EXPECT_EQ(Zym::valueToStrep("abc"), "'abc'");
    // A pointer converts to bool implicitly, so an overload for bool could accept it unnoticed.
    EXPECT_FALSE(HasTextForm<SlotStatus*>);
}

TEST_F(Text, ARangeReadsBackInAnyOrderAndWithFieldsLeftOut) {
    // 4294967295 is the largest 32-bit unsigned number, so it shows that the upper half of the
    // range survives both ways.
    ExpectedFanRpmRange const range(40, 1000, 5000, 1200, 4294967295);
    auto const text = opening + "'pwm': 40, 'inletFanMinRpm': 1000, 'inletFanMaxRpm': 5000, "
                                "'outletFanMinRpm': 1200, 'outletFanMaxRpm': 4294967295})";
    EXPECT_EQ(valueToStrep(range), text);
    EXPECT_TRUE(range.operator==(parse<ExpectedFanRpmRange>(text)));
    // Fields left out become 0, and of a repeated field the last one counts: 'pwm' is 1 and then
    // 255, which stays. White space around the punctuation does not matter.
    EXPECT_EQ(parse<ExpectedFanRpmRange>(" " + opening +
                                         "'outletFanMinRpm' :\t2 ,'pwm':1, 'pwm': 255 } ) "),
              ExpectedFanRpmRange(255, 0, 0, 2, 0));
    // Tries every proper prefix, from the empty text to the one that lacks only the final
    // parenthesis.
    for (std::size_t size = 0; size < text.size(); ++size)
        EXPECT_THROW(parse<ExpectedFanRpmRange>(text.substr(0, size)), RangeException) << size;
}

TEST_F(Text, ABadRangeSaysWhatIsWrong) {
    using namespace std::string_literals;
    // Each entry is what follows `opening`, and a part of the message expected. The limits are
    // missed by one: 256 for pwm and 4294967296 for a speed. The last entry needs the s suffix, or
    // its string would end at the zero byte; its message must repeat the input literally, %n
    // included.
    std::pair<std::string, std::string> const cases[] = {
        {"'pwm': 1", "premature end of value type ExpectedFanRpmRange"},
        {"'pwmX': 1})", "ExpectedFanRpmRange has no such attribute: pwmX"},
        {"'pwm': 256})", "attribute pwm: number out of range at column 65"},
        {"'pwm': -1})", "attribute pwm: expected an unsigned number"},
        {"'inletFanMinRpm': 4294967296})", "attribute inletFanMinRpm: number out of range"},
        {"'pwm': 1,})", "expected a quoted string"},
        {"'pwm': 1 'pwm': 2})", "expected \", \""},
        {"})\0%n"s, "junk at column 60 deserializing " + opening + "})\0%n"s},
    };
    for (auto const& [fields, message] : cases) {
        auto const text = opening + fields;
        EXPECT_MESSAGE(RangeException, parse<ExpectedFanRpmRange>(text), HasSubstr(message));
    }
}

TEST_F(Text, AReferenceIsItsPathOnceTheRootIsFiled) {
    using namespace FanController;
    auto const config = configFactory("fans");
    // The name holds a slash, a percent sign and a quote, the characters that a path or a quoted
    // string has to escape.
    auto const sensor = config->fanControllerIs("a/b%2F'", "", nullptr, {})
                            ->tempSensorConfigIs(TempSensorId(4), nullptr, nullptr);
    // The tree is not in the root directory yet, so the text printed for the sensor leads nowhere
    // when read.
    EXPECT_MESSAGE(RangeException, parse<Ptr<TempSensorConfig>>(valueToStrep(sensor)),
                   HasSubstr("unknown path"));

    Zym::Dir::root()->entryIs(config);
    auto const path = valueToStrep(sensor);
    // The slash becomes %2F and the percent sign %25, so the "%2F" already in the name turns into
    // "%252F" and cannot be mistaken for a slash. The quote is escaped by the surrounding string,
    // with a backslash.
    EXPECT_EQ(path, R"('/fans/fanController/a%2Fb%252F\'/tempSensorConfig/4')");
    EXPECT_EQ(parse<Ptr<TempSensorConfig>>(path), sensor);
    EXPECT_EQ(parse<Ptr<TempSensorConfig>>("None"), nullptr);
    EXPECT_MESSAGE(RangeException, parse<Ptr<FanConfig>>(path),
                   HasSubstr("cannot convert to Hardware::FanController::FanConfig"));
    // This path stops at a collection, which is no entity.
    EXPECT_MESSAGE(RangeException, parse<Ptr<Config>>("'/fans/fanController'"),
                   HasSubstr("unknown path"));
    EXPECT_MESSAGE(RangeException, parse<Ptr<Config>>("'/fans' "), HasSubstr("junk at column 7"));
    // Otherwise the directory would hold the tree beyond the end of the test.
    Zym::Dir::root()->entryDel("fans");
}

} // namespace
