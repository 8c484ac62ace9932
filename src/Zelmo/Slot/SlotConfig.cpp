#include <Zelmo/Registration.h>
#include <Zelmo/Slot/SlotConfig.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::Fan {

using namespace Zym::Model;

SlotConfig::SlotConfig(Zym::Name name) : FdlConfig(std::move(name), 0, 0) {}

void SlotConfig::detectionTypeIs(FanTrayDetectionType detectionType) {
    assign<Schema::DetectionType>(*this, detectionType);
}

void SlotConfig::seepromIvroDescIs(Zym::Ptr<Hardware::IvroDesc> const& seepromIvroDesc) {
    assign<Schema::SeepromIvroDesc>(*this, seepromIvroDesc);
}

void SlotConfig::redundantSeepromIvroDescIs(
    Zym::Ptr<Hardware::IvroDesc> const& redundantSeepromIvroDesc) {
    assign<Schema::RedundantSeepromIvroDesc>(*this, redundantSeepromIvroDesc);
}

void SlotConfig::presentGpoIs(Zym::Ptr<Fru::Gpo> const& presentGpo) {
    assign<Schema::PresentGpo>(*this, presentGpo);
}

void SlotConfig::fanIdGpoIs(unsigned char key, Zym::Ptr<Fru::Gpo> const& value) {
    store<Schema::FanIdGpo>(*this, key, value);
}

Zym::Ptr<Fru::Gpo> SlotConfig::fanIdGpoDel(unsigned char key) {
    return remove<Schema::FanIdGpo>(*this, key);
}

Zym::Ptr<Fru::Gpo> SlotConfig::fanIdGpoDel(FanIdGpoMap::Iterator& it) {
    return remove<Schema::FanIdGpo>(*this, it);
}

void SlotConfig::fanIdGpoDelAll() { removeAll<Schema::FanIdGpo>(*this, &SlotConfig::fanIdGpoDel); }

Zym::Ptr<SlotConfig::ZymFanIdGpo> SlotConfig::newFanIdGpo(unsigned char key,
                                                          Zym::Ptr<Fru::Gpo> const& value) {
    return newEntry<Schema::FanIdGpo>(*this, key, value);
}

void SlotConfig::fanIdGpoNotify(unsigned char key) { notify<Schema::FanIdGpo>(*this, key); }

void SlotConfig::presentGpioStatusIs(Zym::Ptr<Gpio::PinStatus> const& presentGpioStatus) {
    assign<Schema::PresentGpioStatus>(*this, presentGpioStatus);
}

void SlotConfig::fanIdGpioStatusIs(unsigned char key, Zym::Ptr<Gpio::PinStatus> const& value) {
    store<Schema::FanIdGpioStatus>(*this, key, value);
}

Zym::Ptr<Gpio::PinStatus> SlotConfig::fanIdGpioStatusDel(unsigned char key) {
    return remove<Schema::FanIdGpioStatus>(*this, key);
}

Zym::Ptr<Gpio::PinStatus> SlotConfig::fanIdGpioStatusDel(FanIdGpioStatusMap::Iterator& it) {
    return remove<Schema::FanIdGpioStatus>(*this, it);
}

void SlotConfig::fanIdGpioStatusDelAll() {
    removeAll<Schema::FanIdGpioStatus>(*this, &SlotConfig::fanIdGpioStatusDel);
}

Zym::Ptr<SlotConfig::ZymFanIdGpioStatus>
SlotConfig::newFanIdGpioStatus(unsigned char key, Zym::Ptr<Gpio::PinStatus> const& value) {
    return newEntry<Schema::FanIdGpioStatus>(*this, key, value);
}

void SlotConfig::fanIdGpioStatusNotify(unsigned char key) {
    notify<Schema::FanIdGpioStatus>(*this, key);
}

void SlotConfig::smbusClockGpoIs(Zym::Ptr<Fru::Gpo> const& smbusClockGpo) {
    assign<Schema::SmbusClockGpo>(*this, smbusClockGpo);
}

void SlotConfig::smbusDataGpoIs(Zym::Ptr<Fru::Gpo> const& smbusDataGpo) {
    assign<Schema::SmbusDataGpo>(*this, smbusDataGpo);
}

void SlotConfig::ecbFanOnConfigIs(Zym::Ptr<Gpio::PinConfig> const& ecbFanOnConfig) {
    assign<Schema::EcbFanOnConfig>(*this, ecbFanOnConfig);
}

void SlotConfig::ecbFanOnStatusIs(Zym::Ptr<Gpio::PinStatus> const& ecbFanOnStatus) {
    assign<Schema::EcbFanOnStatus>(*this, ecbFanOnStatus);
}

void SlotConfig::smbResetStatusIs(Zym::Ptr<Gpio::PinStatus> const& smbResetStatus) {
    assign<Schema::SmbResetStatus>(*this, smbResetStatus);
}

void SlotConfig::readyIs(bool ready) { assign<Schema::Ready>(*this, ready); }

ZYM_DEFINE_ENUM(SlotConfig::, SlotConfig_, FanTrayDetectionType, zymInitZelmoSlot)

} // namespace Hardware::Fan

ZYM_DEFINE_GENERIC_IF(Hardware::Fan::SlotConfig, Zym::GenericIfEntity, ZELMO_SLOT_CONFIG_NAMES,
                      ZYM_FDL_CONFIG_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Fan, SlotConfig, ZELMO_SLOT_CONFIG_NAMES, zymInitZelmoSlot);
ZYM_DEFINE_PARSER(Hardware::Fan::SlotConfig::FanTrayDetectionType);
