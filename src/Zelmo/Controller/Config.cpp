#include <Zelmo/Controller/Config.h>
#include <Zelmo/Registration.h>
#include <ZymModel/Type/Define.h>

namespace Hardware::FanController {

using namespace Zym::Model;

Config::Config(Zym::Name name) : Entity(std::move(name)) {}

Zym::Ptr<SmbusControllerConfig>
Config::fanControllerIs(Zym::Name name, Zym::String8 model,
                        Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                        Fru::GenerationId generationId) {
    return instantiate<Schema::FanController>(*this, name, model, ivroDesc, generationId);
}

Zym::Ptr<SmbusControllerConfig> Config::fanControllerDel(Zym::Name name) {
    return remove<Schema::FanController>(*this, name);
}

Zym::Ptr<SmbusControllerConfig> Config::fanControllerDel(FanControllerMap::Iterator& it) {
    return remove<Schema::FanController>(*this, it);
}

void Config::fanControllerDelAll() {
    removeAll<Schema::FanController>(*this, &Config::fanControllerDel);
}

Zym::Ptr<SmbusControllerConfig>
Config::newFanController(Zym::Name name, Zym::String8 model,
                         Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                         Fru::GenerationId generationId) {
    return newChild<Schema::FanController>(*this, name, model, ivroDesc, generationId);
}

void Config::fanControllerNotify(Zym::Name name) { notify<Schema::FanController>(*this, name); }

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

Zym::Ptr<Config> configFactory(Zym::Name name) { return Zym::make<Config>(std::move(name)); }

} // namespace Hardware::FanController

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::Config, Zym::GenericIfEntity,
                      ZELMO_CONTROLLER_ROOT_CONFIG_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware::FanController, Config, ZELMO_CONTROLLER_ROOT_CONFIG_NAMES,
                  zymInitZelmoController);
