#include <Zelmo/Registration.h>
#include <Zelmo/Slot/SupportedFanTray.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::Fan {

using namespace Zym::Model;

SupportedFanTray::SupportedFanTray(Zym::Name name) : Entity(std::move(name)) {}

void SupportedFanTray::modelNameIs(Zym::String8 modelName) {
    assign<Schema::ModelName>(*this, modelName);
}

void SupportedFanTray::fanIs(FanLabel label,
                             Zym::Ptr<Environment::Cooling::FanProperties> const& value) {
    store<Schema::Fan>(*this, label, value);
}

Zym::Ptr<Environment::Cooling::FanProperties> SupportedFanTray::fanDel(FanLabel label) {
    return remove<Schema::Fan>(*this, label);
}

Zym::Ptr<Environment::Cooling::FanProperties> SupportedFanTray::fanDel(FanMap::Iterator& it) {
    return remove<Schema::Fan>(*this, it);
}

void SupportedFanTray::fanDelAll() { removeAll<Schema::Fan>(*this, &SupportedFanTray::fanDel); }

Zym::Ptr<SupportedFanTray::ZymFan>
SupportedFanTray::newFan(FanLabel label,
                         Zym::Ptr<Environment::Cooling::FanProperties> const& value) {
    return newEntry<Schema::Fan>(*this, label, value);
}

void SupportedFanTray::fanNotify(FanLabel label) { notify<Schema::Fan>(*this, label); }

void SupportedFanTray::fanSupportedInSystemIs(bool fanSupportedInSystem) {
    assign<Schema::FanSupportedInSystem>(*this, fanSupportedInSystem);
}

void SupportedFanTray::fanOutOfDateInSystemIs(bool fanOutOfDateInSystem) {
    assign<Schema::FanOutOfDateInSystem>(*this, fanOutOfDateInSystem);
}

} // namespace Hardware::Fan

ZYM_DEFINE_GENERIC_IF(Hardware::Fan::SupportedFanTray, Zym::GenericIfEntity,
                      ZELMO_SUPPORTED_FAN_TRAY_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Fan, SupportedFanTray, ZELMO_SUPPORTED_FAN_TRAY_NAMES,
                  zymInitZelmoSlot);
