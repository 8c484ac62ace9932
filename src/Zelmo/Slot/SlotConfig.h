#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/FdlConfig.h>
#include <ZymSiblings/PinConfig.h>
#include <ZymSiblings/PinStatus.h>
#include <ZymSiblings/PlainEntities.h>

namespace Hardware::Fan {

/// The configuration of one fan-tray slot.
class ZYM_API SlotConfig : public FdlConfig {
    ZYM_ENTITY_MEMBERS(SlotConfig);

    enum FanTrayDetectionType : std::uint32_t {
        dmInvalid,
        dmSeeprom,
        dmPresentPin,
        dmPresentGpio,
        dmSystem,
        dmIntegrated
    };
    ZYM_ENUM_MEMBERS(FanTrayDetectionType);

    explicit SlotConfig(Zym::Name name);

    /// How the presence of a tray is detected.
    FanTrayDetectionType detectionType() const { return detectionType_; }
    FanTrayDetectionType detectionType() { return counted(detectionType_); }
    void detectionTypeIs(FanTrayDetectionType detectionType);

    /// How to reach the tray's serial EEPROM.
    Zym::Ptr<Hardware::IvroDesc> seepromIvroDesc() const { return seepromIvroDesc_; }
    Zym::Ptr<Hardware::IvroDesc> seepromIvroDesc() { return counted(seepromIvroDesc_); }
    void seepromIvroDescIs(Zym::Ptr<Hardware::IvroDesc> const& seepromIvroDesc);

    /// How to reach its spare one.
    Zym::Ptr<Hardware::IvroDesc> redundantSeepromIvroDesc() const {
        return redundantSeepromIvroDesc_;
    }
    Zym::Ptr<Hardware::IvroDesc> redundantSeepromIvroDesc() {
        return counted(redundantSeepromIvroDesc_);
    }
    void redundantSeepromIvroDescIs(Zym::Ptr<Hardware::IvroDesc> const& redundantSeepromIvroDesc);

    /// The line that tells whether a tray is present.
    Zym::Ptr<Fru::Gpo> presentGpo() const { return presentGpo_; }
    Zym::Ptr<Fru::Gpo> presentGpo() { return counted(presentGpo_); }
    void presentGpoIs(Zym::Ptr<Fru::Gpo> const& presentGpo);

    class ZymFanIdGpo : public Zym::Model::ReferenceEntry<unsigned char, Fru::Gpo> {
        using ReferenceEntry::ReferenceEntry;
    };
    using FanIdGpoMap = Zym::HashMap<ZymFanIdGpo, unsigned char, Fru::Gpo>;
    /// The lines that carry the tray's fan id.
    FanIdGpoMap const& fanIdGpo() const { return fanIdGpo_; }
    FanIdGpoMap const& fanIdGpo() { return counted(fanIdGpo_); }
    /// Null if there is none.
    Zym::Ptr<Fru::Gpo> fanIdGpo(unsigned char key) const {
        return Zym::Model::lookUp(fanIdGpo_, key);
    }
    Zym::Ptr<Fru::Gpo> fanIdGpo(unsigned char key) {
        return Zym::Model::lookUp(counted(fanIdGpo_), key);
    }
    Zym::Ptr<ZymFanIdGpo> zymFanIdGpo(unsigned char key) { return counted(fanIdGpo_).find(key); }
    /// Null removes the entry.
    void fanIdGpoIs(unsigned char key, Zym::Ptr<Fru::Gpo> const& value);
    /// These answer what they removed.
    Zym::Ptr<Fru::Gpo> fanIdGpoDel(unsigned char key);
    Zym::Ptr<Fru::Gpo> fanIdGpoDel(FanIdGpoMap::Iterator& it);
    void fanIdGpoDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymFanIdGpo> newFanIdGpo(unsigned char key, Zym::Ptr<Fru::Gpo> const& value);
    void fanIdGpoNotify(unsigned char key);

    /// The pin that tells whether a tray is present.
    Zym::Ptr<Gpio::PinStatus> presentGpioStatus() const { return presentGpioStatus_; }
    Zym::Ptr<Gpio::PinStatus> presentGpioStatus() { return counted(presentGpioStatus_); }
    void presentGpioStatusIs(Zym::Ptr<Gpio::PinStatus> const& presentGpioStatus);

    class ZymFanIdGpioStatus : public Zym::Model::ReferenceEntry<unsigned char, Gpio::PinStatus> {
        using ReferenceEntry::ReferenceEntry;
    };
    using FanIdGpioStatusMap = Zym::HashMap<ZymFanIdGpioStatus, unsigned char, Gpio::PinStatus>;
    /// The pins that carry the tray's fan id.
    FanIdGpioStatusMap const& fanIdGpioStatus() const { return fanIdGpioStatus_; }
    FanIdGpioStatusMap const& fanIdGpioStatus() { return counted(fanIdGpioStatus_); }
    /// Null if there is none.
    Zym::Ptr<Gpio::PinStatus> fanIdGpioStatus(unsigned char key) const {
        return Zym::Model::lookUp(fanIdGpioStatus_, key);
    }
    Zym::Ptr<Gpio::PinStatus> fanIdGpioStatus(unsigned char key) {
        return Zym::Model::lookUp(counted(fanIdGpioStatus_), key);
    }
    Zym::Ptr<ZymFanIdGpioStatus> zymFanIdGpioStatus(unsigned char key) {
        return counted(fanIdGpioStatus_).find(key);
    }
    /// Null removes the entry.
    void fanIdGpioStatusIs(unsigned char key, Zym::Ptr<Gpio::PinStatus> const& value);
    /// These answer what they removed.
    Zym::Ptr<Gpio::PinStatus> fanIdGpioStatusDel(unsigned char key);
    Zym::Ptr<Gpio::PinStatus> fanIdGpioStatusDel(FanIdGpioStatusMap::Iterator& it);
    void fanIdGpioStatusDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymFanIdGpioStatus> newFanIdGpioStatus(unsigned char key,
                                                    Zym::Ptr<Gpio::PinStatus> const& value);
    void fanIdGpioStatusNotify(unsigned char key);

    /// The clock line of the slot's SMBus.
    Zym::Ptr<Fru::Gpo> smbusClockGpo() const { return smbusClockGpo_; }
    Zym::Ptr<Fru::Gpo> smbusClockGpo() { return counted(smbusClockGpo_); }
    void smbusClockGpoIs(Zym::Ptr<Fru::Gpo> const& smbusClockGpo);

    /// The data line of the slot's SMBus.
    Zym::Ptr<Fru::Gpo> smbusDataGpo() const { return smbusDataGpo_; }
    Zym::Ptr<Fru::Gpo> smbusDataGpo() { return counted(smbusDataGpo_); }
    void smbusDataGpoIs(Zym::Ptr<Fru::Gpo> const& smbusDataGpo);

    /// The pin that switches the tray's power on.
    Zym::Ptr<Gpio::PinConfig> ecbFanOnConfig() const { return ecbFanOnConfig_; }
    Zym::Ptr<Gpio::PinConfig> ecbFanOnConfig() { return counted(ecbFanOnConfig_); }
    void ecbFanOnConfigIs(Zym::Ptr<Gpio::PinConfig> const& ecbFanOnConfig);

    /// The pin that reports it switched on.
    Zym::Ptr<Gpio::PinStatus> ecbFanOnStatus() const { return ecbFanOnStatus_; }
    Zym::Ptr<Gpio::PinStatus> ecbFanOnStatus() { return counted(ecbFanOnStatus_); }
    void ecbFanOnStatusIs(Zym::Ptr<Gpio::PinStatus> const& ecbFanOnStatus);

    /// The pin that reports the SMBus held in reset.
    Zym::Ptr<Gpio::PinStatus> smbResetStatus() const { return smbResetStatus_; }
    Zym::Ptr<Gpio::PinStatus> smbResetStatus() { return counted(smbResetStatus_); }
    void smbResetStatusIs(Zym::Ptr<Gpio::PinStatus> const& smbResetStatus);

    /// Whether the configuration is complete.
    bool ready() const { return ready_; }
    bool ready() { return counted(ready_); }
    void readyIs(bool ready);

    ZYM_COLLECTION_MEMBER(storedName());

private:
    FanTrayDetectionType detectionType_ = dmInvalid;
    Zym::Ptr<Hardware::IvroDesc> seepromIvroDesc_;
    Zym::Ptr<Hardware::IvroDesc> redundantSeepromIvroDesc_;
    Zym::Ptr<Fru::Gpo> presentGpo_;
    FanIdGpoMap fanIdGpo_;
    Zym::Ptr<Gpio::PinStatus> presentGpioStatus_;
    FanIdGpioStatusMap fanIdGpioStatus_;
    Zym::Ptr<Fru::Gpo> smbusClockGpo_;
    Zym::Ptr<Fru::Gpo> smbusDataGpo_;
    Zym::Ptr<Gpio::PinConfig> ecbFanOnConfig_;
    Zym::Ptr<Gpio::PinStatus> ecbFanOnStatus_;
    Zym::Ptr<Gpio::PinStatus> smbResetStatus_;
    bool ready_ = false;
};

ZYM_ENUM_TABLE(Hardware::Fan, SlotConfig::, FanTrayDetectionType, "dmInvalid", "dmSeeprom",
               "dmPresentPin", "dmPresentGpio", "dmSystem", "dmIntegrated");

class ZYM_API SlotConfig::NotifieeConst
    : public Zym::Model::DerivedNotifieeOf<SlotConfig, FdlConfig> {
public:
    virtual void onDetectionType() {}
    virtual void onSeepromIvroDesc() {}
    virtual void onRedundantSeepromIvroDesc() {}
    virtual void onPresentGpo() {}
    virtual void onFanIdGpo(unsigned char /*key*/) {}
    ZYM_COLLECTION_HOOKS(FanIdGpo, fanIdGpo, unsigned char);
    virtual void onPresentGpioStatus() {}
    virtual void onFanIdGpioStatus(unsigned char /*key*/) {}
    ZYM_COLLECTION_HOOKS(FanIdGpioStatus, fanIdGpioStatus, unsigned char);
    virtual void onSmbusClockGpo() {}
    virtual void onSmbusDataGpo() {}
    virtual void onEcbFanOnConfig() {}
    virtual void onEcbFanOnStatus() {}
    virtual void onSmbResetStatus() {}
    virtual void onReady() {}
};

struct SlotConfig::Schema : Zym::Model::EntityTable<SlotConfig, FdlConfig> {
    static constexpr std::string_view qualifiedName = "Hardware::Fan::SlotConfig";
    using Enumerations = Zym::Model::List<Self::FanTrayDetectionType>;

    using DetectionType = Single<386, "detectionType", &Self::detectionType_,
                                 &Self::detectionTypeIs, &NotifieeConst::onDetectionType>;
    using SeepromIvroDesc = Single<387, "seepromIvroDesc", &Self::seepromIvroDesc_,
                                   &Self::seepromIvroDescIs, &NotifieeConst::onSeepromIvroDesc>;
    using RedundantSeepromIvroDesc =
        Single<388, "redundantSeepromIvroDesc", &Self::redundantSeepromIvroDesc_,
               &Self::redundantSeepromIvroDescIs, &NotifieeConst::onRedundantSeepromIvroDesc>;
    using PresentGpo = Single<389, "presentGpo", &Self::presentGpo_, &Self::presentGpoIs,
                              &NotifieeConst::onPresentGpo>;
    using FanIdGpo =
        ReferenceMap<390, "fanIdGpo", &Self::fanIdGpo_, &Self::fanIdGpoIs, &Self::fanIdGpoDel,
                     &Self::fanIdGpoNotify, &NotifieeConst::onFanIdGpo,
                     &NotifieeConst::fanIdGpoLastKey, &NotifieeConst::fanIdGpoChangeCount>;
    using PresentGpioStatus =
        Single<391, "presentGpioStatus", &Self::presentGpioStatus_, &Self::presentGpioStatusIs,
               &NotifieeConst::onPresentGpioStatus>;
    using FanIdGpioStatus =
        ReferenceMap<392, "fanIdGpioStatus", &Self::fanIdGpioStatus_, &Self::fanIdGpioStatusIs,
                     &Self::fanIdGpioStatusDel, &Self::fanIdGpioStatusNotify,
                     &NotifieeConst::onFanIdGpioStatus, &NotifieeConst::fanIdGpioStatusLastKey,
                     &NotifieeConst::fanIdGpioStatusChangeCount>;
    using SmbusClockGpo = Single<393, "smbusClockGpo", &Self::smbusClockGpo_,
                                 &Self::smbusClockGpoIs, &NotifieeConst::onSmbusClockGpo>;
    using SmbusDataGpo = Single<394, "smbusDataGpo", &Self::smbusDataGpo_, &Self::smbusDataGpoIs,
                                &NotifieeConst::onSmbusDataGpo>;
    using EcbFanOnConfig = Single<395, "ecbFanOnConfig", &Self::ecbFanOnConfig_,
                                  &Self::ecbFanOnConfigIs, &NotifieeConst::onEcbFanOnConfig>;
    using EcbFanOnStatus = Single<396, "ecbFanOnStatus", &Self::ecbFanOnStatus_,
                                  &Self::ecbFanOnStatusIs, &NotifieeConst::onEcbFanOnStatus>;
    using SmbResetStatus = Single<397, "smbResetStatus", &Self::smbResetStatus_,
                                  &Self::smbResetStatusIs, &NotifieeConst::onSmbResetStatus>;
    using Ready = Single<398, "ready", &Self::ready_, &Self::readyIs, &NotifieeConst::onReady>;

    using All = Attributes<DetectionType, SeepromIvroDesc, RedundantSeepromIvroDesc, PresentGpo,
                           FanIdGpo, PresentGpioStatus, FanIdGpioStatus, SmbusClockGpo,
                           SmbusDataGpo, EcbFanOnConfig, EcbFanOnStatus, SmbResetStatus, Ready>;
    using Key = EntityName;
};

#define ZELMO_SLOT_CONFIG_NAMES(X, E)                                                              \
    X(E, Single, DetectionType, detectionType)                                                     \
    X(E, Single, SeepromIvroDesc, seepromIvroDesc)                                                 \
    X(E, Single, RedundantSeepromIvroDesc, redundantSeepromIvroDesc)                               \
    X(E, Single, PresentGpo, presentGpo)                                                           \
    X(E, References, FanIdGpo, fanIdGpo)                                                           \
    X(E, Single, PresentGpioStatus, presentGpioStatus)                                             \
    X(E, References, FanIdGpioStatus, fanIdGpioStatus)                                             \
    X(E, Single, SmbusClockGpo, smbusClockGpo)                                                     \
    X(E, Single, SmbusDataGpo, smbusDataGpo)                                                       \
    X(E, Single, EcbFanOnConfig, ecbFanOnConfig)                                                   \
    X(E, Single, EcbFanOnStatus, ecbFanOnStatus)                                                   \
    X(E, Single, SmbResetStatus, smbResetStatus)                                                   \
    X(E, Single, Ready, ready)

ZYM_DECLARE_DERIVED_COMPANIONS(SlotConfig, ZELMO_SLOT_CONFIG_NAMES, ZYM_FDL_CONFIG_NAMES);

} // namespace Hardware::Fan
