// The real library, loaded by a child process and read by the binary tools.

#include <support/Test.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace Support;

// Runs the command through the shell and collects its standard output; standard error is not
// captured. A command that fails is reported as a test failure, but whatever it printed is still
// returned.
std::string outputOf(std::string const& command) {
    std::string output;
    FILE* const pipe = popen(command.c_str(), "r");
    // `c` is an int, so that EOF stays distinct from a byte of 0xff.
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(c);
    // Waits for the command to exit. All output has been read by now; closing the pipe earlier
    // could break a command that is still writing.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The arguments follow the order that the loader expects: siblings, library, mode. The paths are
// quoted for the shell, the mode is not.
std::string load(std::string const& reactor, std::string const& library = LIBZELMO) {
    return outputOf("'" LAUNCHER "' '" LOADER "' '" LIBSIBLINGS "' '" + library + "' " + reactor);
}

// A file that cannot be opened gives an empty string, so a lacking transcript shows up as a
// mismatch in the comparison.
std::string transcript(std::string const& schema) {
    std::ostringstream text;
    text << std::ifstream(TRANSCRIPTS "/" + schema + ".transcript").rdbuf();
    return text.str();
}

// The last line is printed after the library has been unloaded.

TEST(StartUp, AnActiveReactorHearsEachSchemaOnce) {
    // The comparison is exact: a repeated, reordered or additional announcement, such as one from
    // the siblings, fails it.
    EXPECT_EQ(load("recording"), transcript("slot") + transcript("controller") +
                                     "asked 2, attributes 7, made 'root'\n");
}

// The last line still names a type and makes a root, so both work without any attributes. An
// installed reactor that is inactive gets asked; without one there is nobody to ask.
TEST(StartUp, WithoutAnActiveReactorTypesAreRegisteredByNameAlone) {
    EXPECT_EQ(load("inactive"), "asked 19, attributes 0, made 'root'\n");
    EXPECT_EQ(load("none"), "asked 0, attributes 0, made 'root'\n");
}

TEST(StartUp, ALinkNeedsNoRegisteredAttributes) {
    // "arrived" comes first because the library's constructor function runs inside dlopen(),
    // before the loader prints its own line.
    EXPECT_EQ(load("none", MIRROR_ON_LOAD), "arrived\nasked 0, attributes 0, made 'root'\n");
}

TEST(StartUp, TheTypeSectionListsTheTypesInReverse) {
    // Splits the dump at white space. Offsets and headings do not start with "Hardware::" and so
    // drop out.
    std::istringstream dump(outputOf("readelf -W -p .zym.type '" LIBZELMO "'"));
    std::string names;
    for (std::string word; dump >> word;) {
        if (word.starts_with("Hardware::")) {
            // Cuts off the common prefix: in "Hardware::Fan::Status" the first colon is at 8, so
            // the rest from 10 on is "Fan::Status".
            names += word.substr(word.find(':') + 2) + " ";
            EXPECT_TRUE(Zym::ZymType::typeNode(word)) << word;
        }
    }
    EXPECT_EQ(names,
              "Fan::Status Fan::Config Fan::SupportedFanTray Fan::SlotStatus Fan::SlotConfig "
              "Fan::SlotStatus::SlotState Fan::SlotConfig::FanTrayDetectionType "
              "FanController::Status FanController::Config FanController::SmbusControllerStatus "
              "FanController::SmbusControllerConfig FanController::ControllerConfig "
              "FanController::VoltageSensorConfig FanController::TempSensorConfig "
              "FanController::FanConfig FanController::ExpectedFanRpmRange "
              "FanController::SmbusControllerStatus::State ");
}

TEST(StartUp, TheTypeSectionIsRetainedByALinkerThatCollectsGarbage) {
    // W, A and R are readelf's letters for writable, allocated and retained. The wide format keeps
    // a section's name and flags on one line, which grep needs.
    EXPECT_THAT(outputOf("readelf -WS '" LIBZELMO "' | grep -F .zym.type"), HasSubstr(" WAR "));
}

TEST(StartUp, DescriptorsAndGenericInterfacesAreNotExported) {
    // Lists only dynamic symbols that the library defines, demangled, so the names can be searched
    // for as they are written in the source.
    auto const symbols = outputOf("nm -DC --defined-only '" LIBZELMO "'");
    for (char const* const hidden :
         {"::_Type", "__Type", "GenericIf_", "zymInit", "EntityDescriptor"})
        EXPECT_EQ(symbols.find(hidden), std::string::npos) << hidden;
    // These also show that the listing is not empty, in which case the checks above would pass for
    // nothing.
    for (char const* const exported :
         {"SupportedFanTray::ZymNboAttrLogSa::zymHandleFanSerializeColl()",
          "Zym::strepToValue<Zym::Ptr<Hardware::Fan::SlotConfig> >"})
        EXPECT_NE(symbols.find(exported), std::string::npos) << exported;
}

TEST(Descriptors, TellTypesOfOneShortNameApart) {
    auto const typeOf = [](Zym::ZymType const* owner, char const* attribute) {
        return owner->type_Attr()->attr(attribute)->valueType();
    };
    // Compares addresses: the attribute must lead to the very type node that _fwkType() returns,
    // not just to one with the same short name.
    EXPECT_EQ(typeOf(Fan::Config::_fwkType(), "ivroDesc"), SmbusIvro::IvroDesc::_fwkType());
    EXPECT_EQ(typeOf(FanController::ControllerConfig::_fwkType(), "fanConfig"),
              FanController::FanConfig::_fwkType());
}

TEST(Descriptors, KnowTheirBasesAndMakeRoots) {
    using namespace FanController;
    auto const* const type = makeController()->fwkType();
    EXPECT_EQ(type, SmbusControllerConfig::_fwkType());
    EXPECT_EQ(type->size(), sizeof(SmbusControllerConfig));
    EXPECT_THAT(ControllerConfig::_fwkType()->derivedTypeQ(), ElementsAre(type));
    // This type refuses to be made by newEntity(), whereas Status below can be. The root made
    // there has no parent, although the root directory was passed in.
    EXPECT_THROW(type->newEntity("no root", nullptr), Zym::GenericIf::TypeException);

    auto const root = Status::_fwkType()->newEntity("root", Zym::Dir::root());
    EXPECT_TRUE(Zym::narrow<Status>(root));
    EXPECT_EQ(root->parent(), nullptr);
}

} // namespace
