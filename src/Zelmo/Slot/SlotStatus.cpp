#include <Zelmo/Registration.h>
#include <Zelmo/Slot/SlotStatus.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::Fan {

using namespace Zym::Model;

SlotStatus::SlotStatus(Zym::Name name, Zym::Ptr<SlotConfig const> const& config)
    : FdlStatus(std::move(name)), config_(config) {}

void SlotStatus::stateIs(SlotState state) { assign<Schema::State>(*this, state); }

ZYM_DEFINE_ENUM(SlotStatus::, SlotStatus_, SlotState, zymInitZelmoSlot)

} // namespace Hardware::Fan

ZYM_DEFINE_GENERIC_IF(Hardware::Fan::SlotStatus, Zym::GenericIfEntity, ZELMO_SLOT_STATUS_NAMES,
                      ZYM_FDL_STATUS_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Fan, SlotStatus, ZELMO_SLOT_STATUS_NAMES, zymInitZelmoSlot);
ZYM_DEFINE_PARSER(Hardware::Fan::SlotStatus::SlotState);
