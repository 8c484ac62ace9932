// The start-up of the fan-slot schema.

#include <Zelmo/Registration.h>
#include <ZelmoSlot.h>
#include <ZymModel/Type/Registration.h>

namespace {

using namespace Hardware::Fan;

constexpr auto const& types =
    Zym::Model::schemaOf<SlotConfig, SlotStatus, SupportedFanTray, Config, Status>;

// The link order puts the names of the slot schema before those of the controller schema.
[[gnu::section(".zym.type"), gnu::used, gnu::retain]] constinit auto typeNames =
    Zym::Model::typeNameSection<types>();

[[gnu::constructor(Startup::slotSchema)]] void initialise() {
    Zym::Model::registerByName(types);
    zymInitZelmoSlot();
}

} // namespace

void zymInitZelmoSlot() {
    static bool done = false;
    Zym::Model::announceSchema(types, done);
}
