// A program that knows nothing but descriptors and names.

#include "Fixture.h"

namespace {

using namespace Support;

// Turns text into a value of the type that is registered under the given name.
Any parse(char const* type, char const* text) {
    return Zym::ZymType::typeNode(type)->genericIf(text, false);
}

// A root is built from an argument list with its name as the one element, the name itself being
// parsed from its quoted form.
Any newRoot(char const* type) {
    return Zym::ZymType::typeNode(type)->genericIf(listOf({parse("Zym::Name", "'root'")}).get(),
                                                   false);
}

/// Gives each instantiating collection below `owner` one member, of default arguments.
void populate(Any const& owner) {
    for (auto const& attr : owner->type()->attributeQ()) {
        // Attributes without constructor arguments do not instantiate members and are skipped.
        if (attr->constructorArgTypeQ().empty())
            continue;
        GenericIf::List arguments;
        for (auto const& name : attr->constructorArgTypeQ()) {
            auto const* const type = Zym::ZymType::typeNode(name);
            // An entity argument is passed as null, other types as their default value, which is
            // why the keys come out as '' or 0.
            arguments.push_back(type->typeFlags().isEntity ? nullptr
                                                           : type->genericIf(nullptr, false));
        }
        // The write answers the new member, which is then populated in turn. The recursion ends at
        // types that instantiate nothing.
        populate(call(owner, attr->name().c_str(), Op::write, nullptr, listOf(arguments)));
    }
}

/// Flips every writable flag, and removes every member, bottom up. Answers what it heard on the
/// way.
std::string flipAndEmpty(Any const& owner) {
    Heard heard(owner);
    std::string below;
    for (auto const& attr : owner->type()->attributeQ()) {
        auto const* const name = attr->name().c_str();
        if (attr->keyType()) {
            // Members are removed while the iterator stands on them, which relies on its
            // outlasting removals. A member is emptied first, since its own flags must be flipped
            // while it is still there.
            for (auto it = owner->attributeIteratorConst(attr->id()); it; ++it) {
                below += flipAndEmpty(*it);
                call(owner, name, Op::remove, it.key());
            }
            EXPECT_EQ(call(owner, name, Op::memberCount)->strRep(), "0");
        } else if (attr->valueType()->name() == "bool" &&
                   (attr->flags().first & Zym::AttrAccess::writable)) {
            bool const set = call(owner, name, Op::read)->strRep() == "True";
            call(owner, name, Op::write, nullptr, parse("bool", set ? "False" : "True"));
        }
    }
    // The listener writes into a local object, so it must be gone before this function returns.
    owner->listenerIs(nullptr);
    return below + heard.take();
}

// In each expected text the flags of the members come before the removals heard by their owner.
// For the first root, the two flags of the fan tray open the text, and its removal appears only
// after the flags of the slot.
TEST(ByName, BothSchemasAreBuiltWalkedChangedHeardAndEmptied) {
    std::pair<char const*, char const*> const cases[] = {
        {"Hardware::Fan::Config",
         "fanSupportedInSystem fanOutOfDateInSystem writeNoStopReadCurrent bug30005ExtraDelays "
         "seepromEightBitAddr diagsMode ready supportedFanTray[''] ivroDesc[''] slotConfig[''] "},
        {"Hardware::Fan::Status", "slotStatus[''] "},
        {"Hardware::FanController::Config",
         "alertDisabled fanConfig[0] tempSensorConfig[0] voltageSensorConfig[0] gpio[0] "
         "resetRequest ready "
         "writeNoStopReadCurrent bug30005ExtraDelays fanController[''] ivroDesc[''] "},
        {"Hardware::FanController::Status", "gpio[0] fanController[''] "},
    };
    for (auto const& [type, expected] : cases) {
        auto const root = newRoot(type);
        populate(root);
        EXPECT_EQ(flipAndEmpty(root), expected);
    }
}

} // namespace
