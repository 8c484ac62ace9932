// Any text either parses or raises a range exception, and what parses can be written and read
// again.

#include <fuzz/Fuzzer.h>
#include <support/Trees.h>

#include <Zym/Dir.h>

using namespace Support;

namespace {

// Reads the text, writes the value and reads that again, comparing the two written forms and not
// the input, which may spell the same value differently. Just the first reading is inside the try,
// so a range exception from the second one escapes and counts as a failure.
template <class T>
void parse(Zym::String8 const& text) {
    Zym::String8 written;
    try {
        written = valueToStrep(Zym::strepToValue<T>(text, nullptr));
    } catch (Zym::RangeException const&) {
        return;
    }
    Fuzz::require(valueToStrep(Zym::strepToValue<T>(written, nullptr)) == written,
                  "a text form reads back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Trees const trees;
    trees.populate();
    for (auto const& root : trees.roots())
        Zym::Dir::root()->entryIs(root);
    Fuzz::addSeed(valueToStrep(trees.slots->slotConfigIs("a/b%")));
    Fuzz::addSeed(
        valueToStrep(trees.controllers->fanController("c")->fanConfig(FanController::FanId(1))));
    Fuzz::addSeed(valueToStrep(FanController::ExpectedFanRpmRange(40, 1, 2, 3, 4)));
    for (char const* const text : {"None", "'dmSeeprom'", "'\\x00\\''", "-1.5e3", "255", "True"})
        Fuzz::addSeed(text);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(char const* data, std::size_t size) {
    // The input has no terminating null and may hold null bytes, so its length goes with it.
    Zym::String8 const text = std::string_view(data, size);
    parse<FanController::ExpectedFanRpmRange>(text);
    parse<Fan::SlotConfig::FanTrayDetectionType>(text);
    parse<Ptr<Fan::SlotConfig>>(text);
    parse<Ptr<FanController::FanConfig>>(text);
    parse<Zym::String8>(text);
    parse<FanController::FanId>(text);
    parse<Units::Celsius>(text);
    // These two types are read through their type description and not written back: the check is
    // that nothing but a range exception comes out.
    for (auto* const type :
         {Zym::Builtin<bool>::_fwkType(), Zym::Builtin<unsigned long long>::_fwkType()}) {
        try {
            type->genericIf(text, true);
        } catch (Zym::RangeException const&) {
        }
    }
    return 0;
}
