#pragma once

#include <Zelmo/Slot/SlotStatus.h>
#include <ZymModel/Type/Declare.h>

namespace Hardware::Fan {

/// The root of the state of the fan-tray slots.
class ZYM_API Status : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(Status);

    explicit Status(Zym::Name name);

    using SlotStatusMap = Zym::HashMap<SlotStatus, Zym::Name, SlotStatus>;
    /// The slots.
    SlotStatusMap const& slotStatus() const { return slotStatus_; }
    SlotStatusMap const& slotStatus() { return counted(slotStatus_); }
    /// Null if there is none.
    Zym::Ptr<SlotStatus> slotStatus(Zym::Name const& name) const {
        return Zym::Model::lookUp(slotStatus_, name);
    }
    Zym::Ptr<SlotStatus> slotStatus(Zym::Name const& name) {
        return Zym::Model::lookUp(counted(slotStatus_), name);
    }
    /// Answers the member, which is made if there is none.
    /// Other arguments than an existing one has raise `NameInUseException`.
    Zym::Ptr<SlotStatus> slotStatusIs(Zym::Name name, Zym::Ptr<SlotConfig const> const& config);
    /// These answer what they removed.
    Zym::Ptr<SlotStatus> slotStatusDel(Zym::Name name);
    Zym::Ptr<SlotStatus> slotStatusDel(SlotStatusMap::Iterator& it);
    void slotStatusDelAll();
    /// The two halves of an insertion. Neither counts a change.
    Zym::Ptr<SlotStatus> newSlotStatus(Zym::Name name, Zym::Ptr<SlotConfig const> const& config);
    void slotStatusNotify(Zym::Name name);

private:
    SlotStatusMap slotStatus_;
};

/// A new root, which has no parent and is filed nowhere.
ZYM_API Zym::Ptr<Status> statusFactory(Zym::Name name);

class ZYM_API Status::NotifieeConst : public Zym::Model::NotifieeOf<Status> {
public:
    virtual void onSlotStatus(Zym::Name /*name*/) {}
    ZYM_COLLECTION_HOOKS(SlotStatus, slotStatus, Zym::Name);
};

struct Status::Schema : Zym::Model::EntityTable<Status> {
    static constexpr std::string_view qualifiedName = "Hardware::Fan::Status";
    static constexpr auto factory = &statusFactory;

    using SlotStatus =
        Children<258, "slotStatus", &Self::slotStatus_, &Self::slotStatusIs, &Self::slotStatusDel,
                 &Self::slotStatusNotify, &NotifieeConst::onSlotStatus,
                 &NotifieeConst::slotStatusLastKey, &NotifieeConst::slotStatusChangeCount>;

    using All = Attributes<SlotStatus>;
};

#define ZELMO_SLOT_ROOT_STATUS_NAMES(X, E) X(E, Children, SlotStatus, slotStatus)

ZYM_DECLARE_COMPANIONS(Status, ZELMO_SLOT_ROOT_STATUS_NAMES);

} // namespace Hardware::Fan
