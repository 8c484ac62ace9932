// How entities get their ids, and how the peer comes to know them.

#include <Zym/Dir.h>
#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymType.h>

namespace Zym::NboAttrLog {

namespace {

constexpr std::uint32_t accessFlags = Flag::readOnly | Flag::readOnlyProxy;

/// The entity of whose collection `entity` is a member. A directory is none.
Ptr<Entity> ownerOf(Entity const& entity) {
    auto const parent = entity.parent();
    return narrow<Dir>(parent) ? nullptr : parent;
}

[[noreturn]] void unavailable(Entity const& entity, char const* reason) {
    throw EntityIdUnavailableException(String8(entity.name()) + reason);
}

} // namespace

bool Demuxer::holds(StreamAdapter const& adapter) const noexcept {
    return reactor(adapter.entityId()) == &adapter;
}

void Demuxer::assignOwnId(Adapter& adapter) {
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

void Demuxer::mention(StreamAdapter& adapter, std::uint64_t record) noexcept {
    adapter.lastMentionedIn_ = record;
    waitingMayGoOn_ = true;
}

void Demuxer::addTree(Ptr<Entity> const& root, Zym_BitSet bits) {
    if (state_ != open)
        throwInternalException("the link is closed");
    if (ownerOf(*ValidPtr(root)))
        throwRangeException(root->fullName() + " is a member of a collection, not a root");
    commonAccess_ = commonAccess_.value_or(accessFlags).value() & bits.value();
}

Ptr<Demuxer::Adapter> Demuxer::publish(Ptr<Entity> const& root, Zym_BitSet bits) {
    addTree(root, bits);
    if (knownAdapterOf(*root)) {
        auto adapter = makeKnown(*root);
        adapter->zym_bitSet().notificationFlagsIs(bits);
        return adapter;
    }
    writeReleases(); // An earlier root of the same name must go first.
    return writeCreationRecord(*root, bits.notificationFlags());
}

void Demuxer::mirror(Ptr<Entity> const& root, Zym_BitSet bits) {
    addTree(root, bits);
    mirrored_.push_back({root, bits.notificationFlags()});
}

Ptr<Demuxer::Adapter> Demuxer::knownAdapterOf(Entity const& entity) const {
    auto adapter = const_cast<Entity&>(entity).zymNboAttrLogSa(out_);
    return adapter && adapter->isKnownToPeer() && holds(*adapter) ? adapter : nullptr;
}

Ptr<Demuxer::Adapter> Demuxer::writeCreationRecord(Entity& entity, Zym_BitSet bits) {
    auto adapter = entity.zymNboAttrLogSaIs(bits, 1, out_, nullptr);
    adapter->zymOnInit();
    adapter->doSerializeOrphan();
    waitingMayGoOn_ = true;
    return adapter;
}

EntityId Demuxer::idFor(Entity const& entity) {
    auto adapter = knownAdapterOf(entity);
    if (!adapter || adapter->awaitsRelease_) {
        bool const interrupts = out_->isRecordOpen();
        out_->abandonRecord();
        adapter = makeKnown(const_cast<Entity&>(entity));
        if (interrupts)
            throw AttrLogRecordException("a referenced entity had to be made known first");
    }
    mention(*adapter, out_->recordsWritten() + 1);
    return adapter->entityId();
}

/// Whether the tree of `entity` is on this link, or is one that nobody is going to publish.
bool Demuxer::mayAnnounce(Entity const& entity) const {
    Ptr<Entity const> top = &entity;
    while (auto const owner = ownerOf(*top)) {
        if (owner->isDying())
            return false;
        top = owner;
    }
    bool const wasRemoved = top->parentAttrId() != AttrId::none;
    return wasRemoved || top->madeByCreationRecord_ || knownAdapterOf(*top);
}

Ptr<Demuxer::Adapter> Demuxer::makeKnown(Entity& entity) {
    if (auto known = knownAdapterOf(entity)) {
        if (known->awaitsRelease_)
            unavailable(entity, " is being released");
        return known;
    }
    auto const owner = ownerOf(entity);
    if (!owner) {
        auto const access = writer_ ? writer_->zym_bitSet() : commonAccess_.value_or(0);
        return writeCreationRecord(entity, access.value() & accessFlags);
    }

    if (!mayAnnounce(entity))
        unavailable(entity, " belongs to a tree that is not on the link");
    auto const parent = makeKnown(*owner);
    if (!parent->flowOut() || !parent->flowOut()->owesAnnouncementOf(entity))
        unavailable(entity, " has not been confirmed by the peer");

    owner->fwkType()->childAttrLogIs(entity.parentAttr(), &entity, out_);
    auto adapter = entity.zymNboAttrLogSa(out_);
    if (!adapter)
        unavailable(entity, " cannot be announced");
    parent->doFixChildFlags(adapter);
    adapter->doThis();
    return adapter;
}

void Demuxer::checkAnnouncedId(Entity const* member, EntityId const& id) const {
    if (!id.isAssigned() || id == linkEntityId)
        throwProtocolException("an entity was announced under the invalid id", id);
    auto const* const holder = reactor(id);
    if (holder && (!member || holder->zymNotifierEntity() != member))
        throwProtocolException("an entity was announced under another one's id", id);
    if (isOwn(id) && !(holder && holder->isKnownToPeer()))
        throwProtocolException("an entity was announced under the released id", id);
}

void Demuxer::checkEphemeralEntityDeletion(Entity* member, EntityId const& id, bool) const {
    if (!member)
        return;
    auto const adapter = knownAdapterOf(*member);
    if (adapter ? adapter->entityId() != id : member->releasedOnDemuxer_ == serial_)
        throwNameInUseException(member->fullName() + " has been replaced by the peer");
}

} // namespace Zym::NboAttrLog
