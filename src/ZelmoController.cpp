// The start-up of the fan-controller schema.

#include <Zelmo/Registration.h>
#include <ZelmoController.h>
#include <ZymModel/Type/Registration.h>

namespace {

using namespace Hardware::FanController;

constexpr auto const& types =
    Zym::Model::schemaOf<ExpectedFanRpmRange, FanConfig, TempSensorConfig, VoltageSensorConfig,
                         ControllerConfig, SmbusControllerConfig, SmbusControllerStatus, Config,
                         Status>;

// The link order puts the names of the slot schema before those of the controller schema.
[[gnu::section(".zym.type"), gnu::used, gnu::retain]] constinit auto typeNames =
    Zym::Model::typeNameSection<types>();

[[gnu::constructor(Startup::controllerSchema)]] void initialise() {
    Zym::Model::registerByName(types);
    zymInitZelmoController();
}

} // namespace

void zymInitZelmoController() {
    static bool done = false;
    Zym::Model::announceSchema(types, done);
}
