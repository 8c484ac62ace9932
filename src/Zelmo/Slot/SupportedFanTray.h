#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/PlainEntities.h>

namespace Hardware::Fan {

/// One model of fan tray that the system knows.
class ZYM_API SupportedFanTray : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(SupportedFanTray);

    explicit SupportedFanTray(Zym::Name name);

    /// The name of the model.
    Zym::String8 modelName() const { return modelName_; }
    Zym::String8 modelName() { return counted(modelName_); }
    void modelNameIs(Zym::String8 modelName);

    class ZymFan
        : public Zym::Model::ReferenceEntry<FanLabel, Environment::Cooling::FanProperties> {
        using ReferenceEntry::ReferenceEntry;
    };
    using FanMap = Zym::HashMap<ZymFan, FanLabel, Environment::Cooling::FanProperties>;
    /// The fans of the tray, by their label.
    FanMap const& fan() const { return fan_; }
    FanMap const& fan() { return counted(fan_); }
    /// Null if there is none.
    Zym::Ptr<Environment::Cooling::FanProperties> fan(FanLabel label) const {
        return Zym::Model::lookUp(fan_, label);
    }
    Zym::Ptr<Environment::Cooling::FanProperties> fan(FanLabel label) {
        return Zym::Model::lookUp(counted(fan_), label);
    }
    Zym::Ptr<ZymFan> zymFan(FanLabel label) { return counted(fan_).find(label); }
    /// Null removes the entry.
    void fanIs(FanLabel label, Zym::Ptr<Environment::Cooling::FanProperties> const& value);
    /// These answer what they removed.
    Zym::Ptr<Environment::Cooling::FanProperties> fanDel(FanLabel label);
    Zym::Ptr<Environment::Cooling::FanProperties> fanDel(FanMap::Iterator& it);
    void fanDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<ZymFan> newFan(FanLabel label,
                            Zym::Ptr<Environment::Cooling::FanProperties> const& value);
    void fanNotify(FanLabel label);

    /// Whether this system supports the model.
    bool fanSupportedInSystem() const { return fanSupportedInSystem_; }
    bool fanSupportedInSystem() { return counted(fanSupportedInSystem_); }
    void fanSupportedInSystemIs(bool fanSupportedInSystem);

    /// Whether the model is out of date for this system.
    bool fanOutOfDateInSystem() const { return fanOutOfDateInSystem_; }
    bool fanOutOfDateInSystem() { return counted(fanOutOfDateInSystem_); }
    void fanOutOfDateInSystemIs(bool fanOutOfDateInSystem);

    ZYM_COLLECTION_MEMBER(storedName());

private:
    Zym::String8 modelName_;
    FanMap fan_;
    bool fanSupportedInSystem_ = true;
    bool fanOutOfDateInSystem_ = false;
};

class ZYM_API SupportedFanTray::NotifieeConst : public Zym::Model::NotifieeOf<SupportedFanTray> {
public:
    virtual void onModelName() {}
    virtual void onFan(FanLabel /*label*/) {}
    ZYM_COLLECTION_HOOKS(Fan, fan, FanLabel);
    virtual void onFanSupportedInSystem() {}
    virtual void onFanOutOfDateInSystem() {}
};

struct SupportedFanTray::Schema : Zym::Model::EntityTable<SupportedFanTray> {
    static constexpr std::string_view qualifiedName = "Hardware::Fan::SupportedFanTray";

    using ModelName = Single<258, "modelName", &Self::modelName_, &Self::modelNameIs,
                             &NotifieeConst::onModelName>;
    using Fan = ReferenceMap<259, "fan", &Self::fan_, &Self::fanIs, &Self::fanDel, &Self::fanNotify,
                             &NotifieeConst::onFan, &NotifieeConst::fanLastKey,
                             &NotifieeConst::fanChangeCount>;
    using FanSupportedInSystem =
        Single<260, "fanSupportedInSystem", &Self::fanSupportedInSystem_,
               &Self::fanSupportedInSystemIs, &NotifieeConst::onFanSupportedInSystem>;
    using FanOutOfDateInSystem =
        Single<261, "fanOutOfDateInSystem", &Self::fanOutOfDateInSystem_,
               &Self::fanOutOfDateInSystemIs, &NotifieeConst::onFanOutOfDateInSystem>;

    using All = Attributes<ModelName, Fan, FanSupportedInSystem, FanOutOfDateInSystem>;
    using Key = EntityName;
};

#define ZELMO_SUPPORTED_FAN_TRAY_NAMES(X, E)                                                       \
    X(E, String, ModelName, modelName)                                                             \
    X(E, References, Fan, fan)                                                                     \
    X(E, Single, FanSupportedInSystem, fanSupportedInSystem)                                       \
    X(E, Single, FanOutOfDateInSystem, fanOutOfDateInSystem)

ZYM_DECLARE_COMPANIONS(SupportedFanTray, ZELMO_SUPPORTED_FAN_TRAY_NAMES);

} // namespace Hardware::Fan
