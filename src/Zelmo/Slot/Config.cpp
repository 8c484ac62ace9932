#include <Zelmo/Registration.h>
#include <Zelmo/Slot/Config.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::Fan {

using namespace Zym::Model;

Config::Config(Zym::Name name) : Entity(std::move(name)) {}

Zym::Ptr<SupportedFanTray> Config::supportedFanTrayIs(Zym::Name name) {
    return instantiate<Schema::SupportedFanTray>(*this, name);
}

Zym::Ptr<SupportedFanTray> Config::supportedFanTrayDel(Zym::Name name) {
    return remove<Schema::SupportedFanTray>(*this, name);
}

Zym::Ptr<SupportedFanTray> Config::supportedFanTrayDel(SupportedFanTrayMap::Iterator& it) {
    return remove<Schema::SupportedFanTray>(*this, it);
}

void Config::supportedFanTrayDelAll() {
    removeAll<Schema::SupportedFanTray>(*this, &Config::supportedFanTrayDel);
}

Zym::Ptr<SupportedFanTray> Config::newSupportedFanTray(Zym::Name name) {
    return newChild<Schema::SupportedFanTray>(*this, name);
}

void Config::supportedFanTrayNotify(Zym::Name name) {
    notify<Schema::SupportedFanTray>(*this, name);
}

void Config::fanIdToFanTrayIs(unsigned char key, Zym::Ptr<SupportedFanTray> const& value) {
    store<Schema::FanIdToFanTray>(*this, key, value);
}

Zym::Ptr<SupportedFanTray> Config::fanIdToFanTrayDel(unsigned char key) {
    return remove<Schema::FanIdToFanTray>(*this, key);
}

Zym::Ptr<SupportedFanTray> Config::fanIdToFanTrayDel(FanIdToFanTrayMap::Iterator& it) {
    return remove<Schema::FanIdToFanTray>(*this, it);
}

void Config::fanIdToFanTrayDelAll() {
    removeAll<Schema::FanIdToFanTray>(*this, &Config::fanIdToFanTrayDel);
}

Zym::Ptr<Config::ZymFanIdToFanTray>
Config::newFanIdToFanTray(unsigned char key, Zym::Ptr<SupportedFanTray> const& value) {
    return newEntry<Schema::FanIdToFanTray>(*this, key, value);
}

void Config::fanIdToFanTrayNotify(unsigned char key) { notify<Schema::FanIdToFanTray>(*this, key); }

void Config::defaultFanTrayIs(Zym::Ptr<SupportedFanTray> const& defaultFanTray) {
    assign<Schema::DefaultFanTray>(*this, defaultFanTray);
}

Zym::Ptr<SmbusIvro::IvroDesc>
Config::ivroDescIs(Zym::Name name, Zym::Ptr<SmbusDevice> const& device, OrlixAccelId orlixAccelId,
                   SmbusId busId, SmbusDeviceId deviceId, SmbusAddrSize addrSize,
                   bool writeNoStopReadCurrent, SmbusDelay writeDelay, SmbusDelay readDelay,
                   bool bug30005ExtraDelays, SmbusTimeout busTimeout, OrlixAgentId smbusAgentId) {
    return instantiate<Schema::IvroDesc>(*this, name, device, orlixAccelId, busId, deviceId,
                                         addrSize, writeNoStopReadCurrent, writeDelay, readDelay,
                                         bug30005ExtraDelays, busTimeout, smbusAgentId);
}

Zym::Ptr<SmbusIvro::IvroDesc> Config::ivroDescDel(Zym::Name name) {
    return remove<Schema::IvroDesc>(*this, name);
}

Zym::Ptr<SmbusIvro::IvroDesc> Config::ivroDescDel(IvroDescMap::Iterator& it) {
    return remove<Schema::IvroDesc>(*this, it);
}

void Config::ivroDescDelAll() { removeAll<Schema::IvroDesc>(*this, &Config::ivroDescDel); }

Zym::Ptr<SmbusIvro::IvroDesc>
Config::newIvroDesc(Zym::Name name, Zym::Ptr<SmbusDevice> const& device, OrlixAccelId orlixAccelId,
                    SmbusId busId, SmbusDeviceId deviceId, SmbusAddrSize addrSize,
                    bool writeNoStopReadCurrent, SmbusDelay writeDelay, SmbusDelay readDelay,
                    bool bug30005ExtraDelays, SmbusTimeout busTimeout, OrlixAgentId smbusAgentId) {
    return newChild<Schema::IvroDesc>(*this, name, device, orlixAccelId, busId, deviceId, addrSize,
                                      writeNoStopReadCurrent, writeDelay, readDelay,
                                      bug30005ExtraDelays, busTimeout, smbusAgentId);
}

void Config::ivroDescNotify(Zym::Name name) { notify<Schema::IvroDesc>(*this, name); }

Zym::Ptr<SlotConfig> Config::slotConfigIs(Zym::Name name) {
    return instantiate<Schema::SlotConfig>(*this, name);
}

Zym::Ptr<SlotConfig> Config::slotConfigDel(Zym::Name name) {
    return remove<Schema::SlotConfig>(*this, name);
}

Zym::Ptr<SlotConfig> Config::slotConfigDel(SlotConfigMap::Iterator& it) {
    return remove<Schema::SlotConfig>(*this, it);
}

void Config::slotConfigDelAll() { removeAll<Schema::SlotConfig>(*this, &Config::slotConfigDel); }

Zym::Ptr<SlotConfig> Config::newSlotConfig(Zym::Name name) {
    return newChild<Schema::SlotConfig>(*this, name);
}

void Config::slotConfigNotify(Zym::Name name) { notify<Schema::SlotConfig>(*this, name); }

Zym::Ptr<Config> configFactory(Zym::Name name) { return Zym::make<Config>(std::move(name)); }

} // namespace Hardware::Fan

ZYM_DEFINE_GENERIC_IF(Hardware::Fan::Config, Zym::GenericIfEntity, ZELMO_SLOT_ROOT_CONFIG_NAMES,
                      ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::Fan, Config, ZELMO_SLOT_ROOT_CONFIG_NAMES, zymInitZelmoSlot);
