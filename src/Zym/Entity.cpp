#include <Zym/Entity.h>
#include <Zym/NboAttrLog/StreamAdapter.h>
#include <Zym/ZymType.h>

namespace Zym {

namespace {
std::uint64_t departures = 0;
}

std::uint64_t Entity::zymDepartures() noexcept { return departures; }

Entity::~Entity() { zymDetachNotifiees(); }

void Entity::zymDetachNotifiees() noexcept {
    if (!attached_)
        return;
    notifiees_.deleteAll();
    while (auto* const notifiee = attached_) {
        notifiee->leaveAttachedList();
        notifiee->notifier_ = nullptr;
    }
}

void Entity::handleZeroRef() const noexcept {
    if (attached_) {
        // A link takes the last reference until its peer has let go of the entity's id.
        forEachStreamAdapter([](ZymNboAttrLogSa& adapter) { adapter.onLastReference(); });
        if (references() != 0)
            return;

        dyingIs(true);
        try {
            const_cast<Entity*>(this)->zeroReferencesIs(true);
        } catch (...) { // A release cannot fail.
        }
        if (references() != 0) { // A notifiee has taken the entity over.
            dyingIs(false);
            return;
        }
    }
    PtrInterface::handleZeroRef();
}

void Entity::parentIs(Ptr<Entity> const& parent) {
    parent_ = parent.get();
    if (parent)
        return;
    ++departures;
    // No resynchronisation will come to confirm a former child, and the mark would mute it.
    forEachStreamAdapter(
        [](ZymNboAttrLogSa& adapter) { adapter.zym_bitSet().flagIs(Flag::resyncMarked, false); });
}

Ptr<ZymAttr const> Entity::parentAttr() const {
    if (!parent_)
        return nullptr;
    ZymType const* const type = parent_->fwkType();
    return type->type_Attr()->attr(parent_->attributeString(parentAttrId_));
}

String8 Entity::attributeString(AttributeId id) const {
    switch (id) {
    case AttrId::fwkKey:
        return "fwkKey";
    case AttrId::name:
        return "name";
    case AttrId::hasAttrLogInterface:
        return "zymHasAttrLogInterface";
    default:
        return {};
    }
}

} // namespace Zym
