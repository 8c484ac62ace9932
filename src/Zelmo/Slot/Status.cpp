#include <Zelmo/Registration.h>
#include <Zelmo/Slot/Status.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::Fan {

using namespace Zym::Model;

Status::Status(Zym::Name name) : Entity(std::move(name)) {}

Zym::Ptr<SlotStatus> Status::slotStatusIs(Zym::Name name,
                                          Zym::Ptr<SlotConfig const> const& config) {
    return instantiate<Schema::SlotStatus>(*this, name, config);
}

Zym::Ptr<SlotStatus> Status::slotStatusDel(Zym::Name name) {
    return remove<Schema::SlotStatus>(*this, name);
}

Zym::Ptr<SlotStatus> Status::slotStatusDel(SlotStatusMap::Iterator& it) {
    return remove<Schema::SlotStatus>(*this, it);
}

void Status::slotStatusDelAll() { removeAll<Schema::SlotStatus>(*this, &Status::slotStatusDel); }

Zym::Ptr<SlotStatus> Status::newSlotStatus(Zym::Name name,
                                           Zym::Ptr<SlotConfig const> const& config) {
    return newChild<Schema::SlotStatus>(*this, name, config);
}

void Status::slotStatusNotify(Zym::Name name) { notify<Schema::SlotStatus>(*this, name); }

Zym::Ptr<Status> statusFactory(Zym::Name name) { return Zym::make<Status>(std::move(name)); }

} // namespace Hardware::Fan

ZYM_DEFINE_GENERIC_IF(Hardware::Fan::Status, Zym::GenericIfEntity, ZELMO_SLOT_ROOT_STATUS_NAMES,
                      ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Fan, Status, ZELMO_SLOT_ROOT_STATUS_NAMES, zymInitZelmoSlot);
