#pragma once

#include <Zelmo/Controller/SmbusControllerStatus.h>
#include <ZymModel/Type/Declare.h>

namespace Hardware::FanController {

/// The root of the state of the fan controllers.
class ZYM_API Status : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(Status);

    explicit Status(Zym::Name name);

    using FanControllerMap = Zym::HashMap<SmbusControllerStatus, Zym::Name, SmbusControllerStatus>;
    /// The controllers.
    FanControllerMap const& fanController() const { return fanController_; }
    FanControllerMap const& fanController() { return counted(fanController_); }
    /// Null if there is none.
    Zym::Ptr<SmbusControllerStatus> fanController(Zym::Name const& name) const {
        return Zym::Model::lookUp(fanController_, name);
    }
    Zym::Ptr<SmbusControllerStatus> fanController(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(fanController_), name);
    }
    /// Answers the member, which is made if there is none.
    /// Other arguments than an existing one has raise `NameInUseException`.
    Zym::Ptr<SmbusControllerStatus> fanControllerIs(Zym::Name name,
                                                    Zym::Ptr<SmbusControllerConfig> const& config);
    /// These answer what they removed.
    Zym::Ptr<SmbusControllerStatus> fanControllerDel(Zym::Name name);
    Zym::Ptr<SmbusControllerStatus> fanControllerDel(FanControllerMap::Iterator& it);
    void fanControllerDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SmbusControllerStatus> newFanController(Zym::Name name,
                                                     Zym::Ptr<SmbusControllerConfig> const& config);
    void fanControllerNotify(Zym::Name name);

private:
    FanControllerMap fanController_;
};

/// A new root, which has no parent and is filed nowhere.
ZYM_API Zym::Ptr<Status> statusFactory(Zym::Name name);

class ZYM_API Status::NotifieeConst : public Zym::Model::NotifieeOf<Status> {
public:
    virtual void onFanController(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(FanController, fanController, Zym::Name);
};

struct Status::Schema : Zym::Model::EntityTable<Status> {
    static constexpr std::string_view qualifiedName = "Hardware::FanController::Status";
    static constexpr auto factory = &statusFactory;

    using FanController =
        Children<258, "fanController", &Self::fanController_, &Self::fanControllerIs,
                 &Self::fanControllerDel, &Self::fanControllerNotify,
                 &NotifieeConst::onFanController, &NotifieeConst::fanControllerLastKey,
                 &NotifieeConst::fanControllerChangeCount, defaultCollection>;

    using All = Attributes<FanController>;
};

#define ZELMO_CONTROLLER_ROOT_STATUS_NAMES(X, E) X(E, Children, FanController, fanController)

ZYM_DECLARE_COMPANIONS(Status, ZELMO_CONTROLLER_ROOT_STATUS_NAMES);

} // namespace Hardware::FanController
