#pragma once

#include <Zelmo/Slot/SlotConfig.h>
#include <Zelmo/Slot/SupportedFanTray.h>
#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/IvroDesc.h>

namespace Hardware::Fan {

/// The root of the configuration of the fan-tray slots.
class ZYM_API Config : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(Config);

    explicit Config(Zym::Name name);

    using SupportedFanTrayMap = Zym::HashMap<SupportedFanTray, Zym::Name, SupportedFanTray>;
    /// The catalogue of tray models.
    SupportedFanTrayMap const& supportedFanTray() const { return supportedFanTray_; }
    SupportedFanTrayMap const& supportedFanTray() { return counted(supportedFanTray_); }
    /// Null if there is none.
    Zym::Ptr<SupportedFanTray> supportedFanTray(Zym::Name const& name) const {
        return Zym::Model::lookUp(supportedFanTray_, name);
    }
    Zym::Ptr<SupportedFanTray> supportedFanTray(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(supportedFanTray_), name);
    }
    /// Answers the member, which is made if there is none.
    Zym::Ptr<SupportedFanTray> supportedFanTrayIs(Zym::Name name);
    /// These answer what they removed.
    Zym::Ptr<SupportedFanTray> supportedFanTrayDel(Zym::Name name);
    Zym::Ptr<SupportedFanTray> supportedFanTrayDel(SupportedFanTrayMap::Iterator& it);
    void supportedFanTrayDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SupportedFanTray> newSupportedFanTray(Zym::Name name);
    void supportedFanTrayNotify(Zym::Name name);

    class ZymFanIdToFanTray : public Zym::Model::ReferenceEntry<unsigned char, SupportedFanTray> {
        using ReferenceEntry::ReferenceEntry;
    };
    using FanIdToFanTrayMap = Zym::HashMap<ZymFanIdToFanTray, unsigned char, SupportedFanTray>;
    /// The model that each fan id stands for. It need not be in the catalogue.
    FanIdToFanTrayMap const& fanIdToFanTray() const { return fanIdToFanTray_; }
    FanIdToFanTrayMap const& fanIdToFanTray() { return counted(fanIdToFanTray_); }
    /// Null if there is none.
    Zym::Ptr<SupportedFanTray> fanIdToFanTray(unsigned char key) const {
        return Zym::Model::lookUp(fanIdToFanTray_, key);
    }
    Zym::Ptr<SupportedFanTray> fanIdToFanTray(unsigned char key) {
        return Zym::Model::lookUp(counted(fanIdToFanTray_), key);
    }
    Zym::Ptr<ZymFanIdToFanTray> zymFanIdToFanTray(unsigned char key) {
        return counted(fanIdToFanTray_).find(key);
    }
    /// Null removes the entry.
    void fanIdToFanTrayIs(unsigned char key, Zym::Ptr<SupportedFanTray> const& value);
    /// These answer what they removed.
    Zym::Ptr<SupportedFanTray> fanIdToFanTrayDel(unsigned char key);
    Zym::Ptr<SupportedFanTray> fanIdToFanTrayDel(FanIdToFanTrayMap::Iterator& it);
    void fanIdToFanTrayDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymFanIdToFanTray> newFanIdToFanTray(unsigned char key,
                                                  Zym::Ptr<SupportedFanTray> const& value);
    void fanIdToFanTrayNotify(unsigned char key);

    /// The model to assume. It need not be in the catalogue.
    Zym::Ptr<SupportedFanTray> defaultFanTray() const { return defaultFanTray_; }
    Zym::Ptr<SupportedFanTray> defaultFanTray() { return counted(defaultFanTray_); }
    void defaultFanTrayIs(Zym::Ptr<SupportedFanTray> const& defaultFanTray);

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

    using SlotConfigMap = Zym::HashMap<SlotConfig, Zym::Name, SlotConfig>;
    /// The slots.
    SlotConfigMap const& slotConfig() const { return slotConfig_; }
    SlotConfigMap const& slotConfig() { return counted(slotConfig_); }
    /// Null if there is none.
    Zym::Ptr<SlotConfig> slotConfig(Zym::Name const& name) const {
        return Zym::Model::lookUp(slotConfig_, name);
    }
    Zym::Ptr<SlotConfig> slotConfig(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(slotConfig_), name);
    }
    /// Answers the member, which is made if there is none.
    Zym::Ptr<SlotConfig> slotConfigIs(Zym::Name name);
    /// These answer what they removed.
    Zym::Ptr<SlotConfig> slotConfigDel(Zym::Name name);
    Zym::Ptr<SlotConfig> slotConfigDel(SlotConfigMap::Iterator& it);
    void slotConfigDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SlotConfig> newSlotConfig(Zym::Name name);
    void slotConfigNotify(Zym::Name name);

private:
    SupportedFanTrayMap supportedFanTray_;
    FanIdToFanTrayMap fanIdToFanTray_;
    Zym::Ptr<SupportedFanTray> defaultFanTray_;
    IvroDescMap ivroDesc_;
    SlotConfigMap slotConfig_;
};

/// A new root, which has no parent and is filed nowhere.
ZYM_API Zym::Ptr<Config> configFactory(Zym::Name name);

class ZYM_API Config::NotifieeConst : public Zym::Model::NotifieeOf<Config> {
public:
    virtual void onSupportedFanTray(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(SupportedFanTray, supportedFanTray, Zym::Name);
    virtual void onFanIdToFanTray(unsigned char /*key*/) {}
    ZYM_COLLECTION_HOOKS(FanIdToFanTray, fanIdToFanTray, unsigned char);
    virtual void onDefaultFanTray() {}
    virtual void onIvroDesc(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(IvroDesc, ivroDesc, Zym::Name);
    virtual void onSlotConfig(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(SlotConfig, slotConfig, Zym::Name);
};

struct Config::Schema : Zym::Model::EntityTable<Config> {
    static constexpr std::string_view qualifiedName = "Hardware::Fan::Config";
    static constexpr auto factory = &configFactory;

    using SupportedFanTray =
        Children<258, "supportedFanTray", &Self::supportedFanTray_, &Self::supportedFanTrayIs,
                 &Self::supportedFanTrayDel, &Self::supportedFanTrayNotify,
                 &NotifieeConst::onSupportedFanTray, &NotifieeConst::supportedFanTrayLastKey,
                 &NotifieeConst::supportedFanTrayChangeCount>;
    using FanIdToFanTray =
        ReferenceMap<259, "fanIdToFanTray", &Self::fanIdToFanTray_, &Self::fanIdToFanTrayIs,
                     &Self::fanIdToFanTrayDel, &Self::fanIdToFanTrayNotify,
                     &NotifieeConst::onFanIdToFanTray, &NotifieeConst::fanIdToFanTrayLastKey,
                     &NotifieeConst::fanIdToFanTrayChangeCount>;
    using DefaultFanTray = Single<260, "defaultFanTray", &Self::defaultFanTray_,
                                  &Self::defaultFanTrayIs, &NotifieeConst::onDefaultFanTray>;
    using IvroDesc = Children<261, "ivroDesc", &Self::ivroDesc_, &Self::ivroDescIs,
                              &Self::ivroDescDel, &Self::ivroDescNotify, &NotifieeConst::onIvroDesc,
                              &NotifieeConst::ivroDescLastKey, &NotifieeConst::ivroDescChangeCount>;
    using SlotConfig =
        Children<262, "slotConfig", &Self::slotConfig_, &Self::slotConfigIs, &Self::slotConfigDel,
                 &Self::slotConfigNotify, &NotifieeConst::onSlotConfig,
                 &NotifieeConst::slotConfigLastKey, &NotifieeConst::slotConfigChangeCount>;

    using All = Attributes<SupportedFanTray, FanIdToFanTray, DefaultFanTray, IvroDesc, SlotConfig>;
};

#define ZELMO_SLOT_ROOT_CONFIG_NAMES(X, E)                                                         \
    X(E, Children, SupportedFanTray, supportedFanTray)                                             \
    X(E, References, FanIdToFanTray, fanIdToFanTray)                                               \
    X(E, Single, DefaultFanTray, defaultFanTray)                                                   \
    X(E, Children, IvroDesc, ivroDesc)                                                             \
    X(E, Children, SlotConfig, slotConfig)

ZYM_DECLARE_COMPANIONS(Config, ZELMO_SLOT_ROOT_CONFIG_NAMES);

} // namespace Hardware::Fan
