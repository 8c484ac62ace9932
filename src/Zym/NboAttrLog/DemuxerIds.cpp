// How entities get their ids, and how the peer comes to know them.

#include <Zym/Dir.h>
#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymType.h>

namespace Zym::NboAttrLog {

namespace {

[[noreturn]] void unavailable(Entity const& entity, char const* reason) {
    throw EntityIdUnavailableException(String8(entity.name()) + reason);
}

/// The descriptor of the collection that has `member`, also if its type was never announced.
Ptr<ZymAttr const> collectionOf(Entity const& member, Entity const& owner) {
    if (auto registered = member.parentAttr())
        return registered;
    auto const id = member.parentAttrId();
    return make<ZymAttr>(owner.attributeString(id), owner.fwkType(), member.fwkType(),
                         ZymAttr::AttrFlags(), id);
}

} // namespace

/// The entity of whose collection `entity` is a member. A directory is none.
Ptr<Entity> Demuxer::ownerOf(Entity const& entity) {
    auto const parent = entity.parent();
    return narrow<Dir>(parent) ? nullptr : parent;
}

Ptr<Entity const> Demuxer::topOf(Entity const& entity) {
    auto const owner = ownerOf(entity);
    return owner ? topOf(*owner) : &entity;
}

bool Demuxer::holds(StreamAdapter const& adapter) const noexcept {
    return reactor(adapter.entityId()) == &adapter;
}

void Demuxer::assignOwnId(Adapter& adapter) {
    adapter.zym_bitSet().flagIs(Flag::outputEnabled, false); // It may have had another id.
    bind(adapter, EntityId::fromNumber(++idsDrawn_, side_ == Side::second));
}

void Demuxer::bind(Adapter& adapter, EntityId id) {
    Ptr<Adapter> const keepAlive = &adapter;
    if (holds(adapter)) {
        if (adapter.entityId() == id)
            return;
        reactorDel(adapter.entityId());
    }
    adapter.entityId_ = id;
    reactors_.newMember(keepAlive);
    // An entity lives as long as the end that named it has a use for it.
    adapter.isWeakReferenceIs(isOwn(id));
}

/// Unlike the entity's own lookup, this also finds an adapter whose notification is off.
Ptr<Demuxer::Adapter> Demuxer::knownAdapterOf(Entity const& entity) const {
    Adapter* known = nullptr;
    entity.forEachStreamAdapter([&](Adapter& adapter) {
        if (!known && adapter.nboAttrLogOut() == out_ && adapter.isKnownToPeer() && holds(adapter))
            known = &adapter;
    });
    return known;
}

Ptr<Demuxer::Adapter> Demuxer::writeCreationRecord(Entity& entity, Zym_BitSet bits) {
    auto adapter = entity.zymNboAttrLogSaIs(bits, 1, out_, nullptr);
    adapter->zymOnInit();
    adapter->doSerializeOrphan();
    queue_.wakeAll();
    return adapter;
}

EntityId Demuxer::idFor(Entity const& entity) {
    auto adapter = knownAdapterOf(entity);
    if (!adapter || adapter->awaitsRelease()) {
        bool const interrupts = out_->isRecordOpen();
        if (interrupts) {
            out_->abandonRecord();
            releases_.takeBackMentions();
        }
        adapter = makeKnown(const_cast<Entity&>(entity));
        if (interrupts)
            throw AttrLogRecordException("a referenced entity had to be made known first");
    }
    releases_.mention(*adapter);
    return adapter->entityId();
}

/// Whether the tree of `entity` is on this link, or is one that nobody is going to publish.
bool Demuxer::mayAnnounce(Entity const& entity) const {
    auto const top = topOf(entity);
    // Sent under an id of this end's, a mirror could not be bound to the peer's root when that
    // comes.
    if (top->isDying() || (roots_.awaits(*top) && !knownAdapterOf(*top)))
        return false;
    bool const wasRemoved = top->parentAttrId() != AttrId::none;
    return wasRemoved || top->madeByCreationRecord_ || knownAdapterOf(*top);
}

Ptr<Demuxer::Adapter> Demuxer::makeKnown(Entity& entity) {
    if (auto known = knownAdapterOf(entity)) {
        if (known->awaitsRelease())
            unavailable(entity, " is being released");
        return known;
    }
    if (auto const owner = ownerOf(entity))
        announceAhead(entity, *owner);
    else
        writeCreationRecord(entity,
                            (writer_ ? writer_->zym_bitSet() : roots_.commonAccess()).access());

    // Whoever was interrupted for this starts again, and must not be interrupted for it twice.
    auto known = knownAdapterOf(entity);
    if (!known)
        throwInternalException(entity.fullName() + " cannot be made known to the peer");
    return known;
}

void Demuxer::announceAhead(Entity& member, Entity& owner) {
    if (!mayAnnounce(member))
        unavailable(member, " belongs to a tree that is not on the link");
    auto const parent = makeKnown(owner);
    // A stale member has no adapter. One that has is this end's: if its announcement is not owed
    // any more because it was too large, this attempt says so to the writer.
    bool const isOwed = parent->flowOut() && parent->flowOut()->owesAnnouncementOf(member);
    if (!isOwed && !member.zymNboAttrLogSa(out_))
        unavailable(member, " has not been confirmed by the peer");

    owner.fwkType()->childAttrLogIs(collectionOf(member, owner), &member, out_);
    auto const adapter = member.zymNboAttrLogSa(out_);
    if (!adapter)
        unavailable(member, " cannot be announced");
    parent->doFixChildFlags(adapter);
    adapter->doThis();
}

void Demuxer::checkAnnouncedId(Entity const* member, EntityId const& id) const {
    if (!id.isAssigned() || id == linkEntityId)
        throwProtocolException("an entity was announced under the invalid id", id);
    auto const* const holder = reactor(id);
    bool const isTaken = holder && (!member || holder->zymNotifierEntity() != member);
    if (isOwn(id) && (isTaken || !holder || !holder->isKnownToPeer())) {
        // A peer draws the ids of what it makes from its own half, unless it was given this
        // end's side.
        bool const isUndrawn = id > EntityId::fromNumber(idsDrawn_, side_ == Side::second);
        char const* const which = isTaken     ? "another one's id"
                                  : isUndrawn ? "the undrawn id"
                                              : "the released id";
        throw ProtocolException(format("an entity was announced under %s %#llx of this end's half: "
                                       "the two ends may have the same side",
                                       which, static_cast<unsigned long long>(id.value())));
    }
    if (isTaken)
        throwProtocolException("an entity was announced under another one's id", id);
    if (!holder)
        checkRoomForId(reactors_, id);
}

/// Whether `parent`, which the peer's copy of `child` has left, lets it go. It must be in no tree
/// here: it has no parent and is the root of no link. Then either
/// - nothing holds it but the ids that name it on links: releases that await their answers, and
///   this link's binding of an id that the peer drew, which the peer gives up with its own copy; or
/// - whatever else holds it, a program or a reference, the peer made `child` known here and may
///   write it, and no peer still knows `parent` as its own copy: this link's peer by an id of this
///   end's, or the peer of another link by one that it drew, whose copy may be in a tree there.
///   Other links hear of the leaving as of a deletion.
bool Demuxer::mayLeave(Entity const& parent, Adapter const& child) const noexcept {
    if (parent.parent())
        return false;
    bool isRoot = false;
    bool isNamed = false;
    std::uint32_t idHolds = 0;
    parent.forEachStreamAdapter([&](Adapter const& adapter) {
        bool const isHere = adapter.streamDemuxer() == this;
        bool const isPeers = !adapter.isWeakReference(); // Or this end's, being released.
        isRoot |= adapter.isRoot();
        idHolds += isPeers && (isHere || adapter.awaitsRelease()) ? 1 : 0;
        // This end's id on this link, or another peer's on its link.
        isNamed |= adapter.isKnownToPeer() && !adapter.awaitsRelease() && isHere != isPeers;
    });
    if (isRoot)
        return false;
    if (idHolds != 0 && parent.references() == idHolds)
        return true;
    return !isNamed && !isOwn(child.entityId()) && !child.hasFlag(Flag::readOnlyProxy);
}

Ptr<Entity> Demuxer::orphanUnder(EntityId const& id, Entity const* member) const {
    auto* const holder = reactor(id);
    auto* const entity = holder && holder->isKnownToPeer() ? holder->zymNotifierEntity() : nullptr;
    if (!entity || entity == member)
        return nullptr;
    entity->forEachStreamAdapter([&](Adapter const& adapter) {
        if (adapter.isRoot())
            throwProtocolException(
                "an entity was announced under another one's id, which is a root of the link:", id);
    });
    if (auto const* const parent = entity->parent().get(); parent && !mayLeave(*parent, *holder))
        throwProtocolException(
            "an entity was announced under another one's id, which still has a parent:", id);
    // To put back a former member changes nothing of it. Any other entity is the peer's to move
    // only if it may write it.
    if (entity->parentAttrId() == AttrId::none)
        holder->checkPeerMayWrite(AttrId::none);
    return entity;
}

void Demuxer::checkEphemeralEntityDeletion(Entity* member, EntityId const& id, bool) const {
    if (!member)
        return;
    auto const adapter = knownAdapterOf(*member);
    if (adapter ? adapter->entityId() != id : member->releasedOnDemuxer_ == serial_)
        throwNameInUseException(member->fullName() + " has been replaced by the peer");
}

} // namespace Zym::NboAttrLog
