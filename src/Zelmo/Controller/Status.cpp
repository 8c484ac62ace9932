#include <Zelmo/Controller/Status.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

Status::Status(Zym::Name name) : Entity(std::move(name)) {}

Zym::Ptr<SmbusControllerStatus>
Status::fanControllerIs(Zym::Name name, Zym::Ptr<SmbusControllerConfig> const& config) {
    return instantiate<Schema::FanController>(*this, name, config);
}

Zym::Ptr<SmbusControllerStatus> Status::fanControllerDel(Zym::Name name) {
    return remove<Schema::FanController>(*this, name);
}

Zym::Ptr<SmbusControllerStatus> Status::fanControllerDel(FanControllerMap::Iterator& it) {
    return remove<Schema::FanController>(*this, it);
}

void Status::fanControllerDelAll() {
    removeAll<Schema::FanController>(*this, &Status::fanControllerDel);
}

Zym::Ptr<SmbusControllerStatus>
Status::newFanController(Zym::Name name, Zym::Ptr<SmbusControllerConfig> const& config) {
    return newChild<Schema::FanController>(*this, name, config);
}

void Status::fanControllerNotify(Zym::Name name) { notify<Schema::FanController>(*this, name); }

Zym::Ptr<Status> statusFactory(Zym::Name name) { return Zym::make<Status>(std::move(name)); }

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::Status, Zym::GenericIfEntity,
                      ZELMO_CONTROLLER_ROOT_STATUS_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, Status, ZELMO_CONTROLLER_ROOT_STATUS_NAMES,
                  zymInitZelmoController);
