#include <siblings/FdlConfig.h>
#include <siblings/FdlStatus.h>
#include <siblings/IvroDesc.h>
#include <siblings/PinConfig.h>
#include <siblings/PinStatus.h>
#include <siblings/Registration.h>
#include <type/Registration.h>

namespace {

using namespace Hardware;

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
    static bool done = false;
    Zym::Model::announceSchema(types, done);
}
