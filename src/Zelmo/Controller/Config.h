#pragma once

#include <Zelmo/Controller/SmbusControllerConfig.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/IvroDesc.h>

namespace Hardware::FanController {

/// The root of the configuration of the fan controllers.
class ZYM_API Config : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(Config);

    explicit Config(Zym::Name name);

    using FanControllerMap = Zym::HashMap<SmbusControllerConfig, Zym::Name, SmbusControllerConfig>;
    /// The controllers.
    FanControllerMap const& fanController() const { return fanController_; }
    FanControllerMap const& fanController() { return counted(fanController_); }
    /// Null if there is none.
    Zym::Ptr<SmbusControllerConfig> fanController(Zym::Name const& name) const {
        return Zym::Model::lookUp(fanController_, name);
    }
    Zym::Ptr<SmbusControllerConfig> fanController(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(fanController_), name);
    }
    /// Answers the member, which is made if there is none.
    /// Other arguments than an existing one has raise `NameInUseException`.
    Zym::Ptr<SmbusControllerConfig> fanControllerIs(Zym::Name name, Zym::String8 model,
                                                    Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                                                    Fru::GenerationId generationId);
    /// These answer what they removed.
    Zym::Ptr<SmbusControllerConfig> fanControllerDel(Zym::Name name);
    Zym::Ptr<SmbusControllerConfig> fanControllerDel(FanControllerMap::Iterator& it);
    void fanControllerDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SmbusControllerConfig> newFanController(Zym::Name name, Zym::String8 model,
                                                     Zym::Ptr<SmbusIvro::IvroDesc> const& ivroDesc,
                                                     Fru::GenerationId generationId);
    void fanControllerNotify(Zym::Name name);

    using IvroDescMap = Zym::HashMap<SmbusIvro::IvroDesc, Zym::Name, SmbusIvro::IvroDesc>;
    /// The descriptors of the SMBus devices.
    IvroDescMap const& ivroDesc() const { return ivroDesc_; }
    IvroDescMap const& ivroDesc() { return counted(ivroDesc_); }
    /// Null if there is none.
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDesc(Zym::Name const& name) const {
        return Zym::Model::lookUp(ivroDesc_, name);
    }
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDesc(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(ivroDesc_), name);
    }
    /// Answers the member, which is made if there is none.
    /// An existing one takes the ten settings; another `device` raises `NameInUseException`.
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDescIs(Zym::Name name, Zym::Ptr<SmbusDevice> const& device,
                                             OrlixAccelId orlixAccelId, SmbusId busId,
                                             SmbusDeviceId deviceId, SmbusAddrSize addrSize,
                                             bool writeNoStopReadCurrent, SmbusDelay writeDelay,
                                             SmbusDelay readDelay, bool bug30005ExtraDelays,
                                             SmbusTimeout busTimeout, OrlixAgentId smbusAgentId);
    /// These answer what they removed.
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDescDel(Zym::Name name);
    Zym::Ptr<SmbusIvro::IvroDesc> ivroDescDel(IvroDescMap::Iterator& it);
    void ivroDescDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SmbusIvro::IvroDesc> newIvroDesc(Zym::Name name, Zym::Ptr<SmbusDevice> const& device,
                                              OrlixAccelId orlixAccelId, SmbusId busId,
                                              SmbusDeviceId deviceId, SmbusAddrSize addrSize,
                                              bool writeNoStopReadCurrent, SmbusDelay writeDelay,
                                              SmbusDelay readDelay, bool bug30005ExtraDelays,
                                              SmbusTimeout busTimeout, OrlixAgentId smbusAgentId);
    void ivroDescNotify(Zym::Name name);

private:
    FanControllerMap fanController_;
    IvroDescMap ivroDesc_;
};

/// A new root, which has no parent and is filed nowhere.
ZYM_API Zym::Ptr<Config> configFactory(Zym::Name name);

class ZYM_API Config::NotifieeConst : public Zym::Model::NotifieeOf<Config> {
public:
    virtual void onFanController(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(FanController, fanController, Zym::Name);
    virtual void onIvroDesc(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(IvroDesc, ivroDesc, Zym::Name);
};

struct Config::Schema : Zym::Model::EntityTable<Config> {
    static constexpr std::string_view qualifiedName = "Hardware::FanController::Config";
    static constexpr auto factory = &configFactory;

    using FanController =
        Children<258, "fanController", &Self::fanController_, &Self::fanControllerIs,
                 &Self::fanControllerDel, &Self::fanControllerNotify,
                 &NotifieeConst::onFanController, &NotifieeConst::fanControllerLastKey,
                 &NotifieeConst::fanControllerChangeCount, defaultCollection>;
    using IvroDesc = Children<259, "ivroDesc", &Self::ivroDesc_, &Self::ivroDescIs,
                              &Self::ivroDescDel, &Self::ivroDescNotify, &NotifieeConst::onIvroDesc,
                              &NotifieeConst::ivroDescLastKey, &NotifieeConst::ivroDescChangeCount>;

    using All = Attributes<FanController, IvroDesc>;
};

#define ZELMO_CONTROLLER_ROOT_CONFIG_NAMES(X, E)                                                   \
    X(E, Children, FanController, fanController)                                                   \
    X(E, Children, IvroDesc, ivroDesc)

ZYM_DECLARE_COMPANIONS(Config, ZELMO_CONTROLLER_ROOT_CONFIG_NAMES);

} // namespace Hardware::FanController
