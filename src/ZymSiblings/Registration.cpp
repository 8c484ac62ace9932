/*
 * Collects the types of this library in one schema and hands it on in two ways: by name when the
 * library is loaded, and as an announcement whenever zymInitSiblings is called.
 */
#include <ZymModel/Type/Registration.h>
#include <ZymSiblings/FdlConfig.h>
#include <ZymSiblings/FdlStatus.h>
#include <ZymSiblings/IvroDesc.h>
#include <ZymSiblings/PinConfig.h>
#include <ZymSiblings/PinStatus.h>
#include <ZymSiblings/Registration.h>

namespace {

using namespace Hardware;

// The trailing comma lets the expanded list run straight into the types written out after it.
#define ZYM_LISTED(Namespace, E) Namespace::E,

constexpr auto const& types =
    Zym::Model::schemaOf<ZYM_PLAIN_ENTITIES(ZYM_LISTED) FanLabel, OrlixAccelId, OrlixAgentId,
                         SmbusId, SmbusDeviceId, SmbusAddrSize, SmbusDelay, SmbusTimeout, FdlConfig,
                         FdlStatus, Gpio::PinId, Gpio::PinConfig, Gpio::PinStatus,
                         FanController::FanId, FanController::FanConfigGroupId,
                         FanController::TempSensorId, FanController::VoltageSensorId,
                         Fru::GenerationId, SmbusIvro::IvroDesc, Units::Celsius>;

[[gnu::constructor]] void initialise() { Zym::Model::registerByName(types); }

} // namespace

void zymInitSiblings() {
    // Static, so the flag keeps its value from one call to the next.
    static bool done = false;
    Zym::Model::announceSchema(types, done);
}
