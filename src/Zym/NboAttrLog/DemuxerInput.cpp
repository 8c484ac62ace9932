// Where each incoming record goes.

#include <Zym/NboAttrLog/Demuxer.h>
#include <Zym/ZymType.h>

namespace Zym::NboAttrLog {

namespace {

/// Answers the size of the section that must stand next in a creation record.
std::size_t openSection(In& in, Out::PayloadSection section) {
    if (in.nextU8() != section)
        throwRangeException(format("a creation record lacks its section %u", section));
    std::size_t const size = in.nextU32();
    if (size > in.remaining())
        throwRangeException("a section reaches beyond its creation record");
    return size;
}

/// The most derived of a creation record's types that this end has, or null; `first` is the most
/// derived one's name.
ZymType const* knownType(Ptr<In> const& in, String8& first) {
    ConnectionInSizeAnchor const section(in, openSection(*in, Out::typeNames));
    first = in->nextString();
    auto const* type = ZymType::typeNode(first);
    while (!type && in->remaining() != 0)
        type = ZymType::typeNode(in->nextString());
    in->skip(in->remaining());
    return type;
}

ZymType const& readType(Ptr<In> const& in) {
    String8 first;
    if (auto const* const type = knownType(in, first))
        return *type;
    throwRangeException("a creation record is of the unknown type " + first);
}

/// What a creation record makes known, read as `Demuxer::applyCreationRecord` reads it.
ZymType::Announced createdBy(Ptr<In> const& in) {
    String8 first;
    auto const* const type = knownType(in, first);
    in->skip(openSection(*in, Out::constructorArguments));
    ConnectionInSizeAnchor const section(in, openSection(*in, Out::ownEntityId));
    return {in->nextEntityId(), type};
}

Ptr<Entity> readEntity(Ptr<In> const& in) {
    auto const& type = readType(in);
    ConnectionInSizeAnchor const section(in, openSection(*in, Out::constructorArguments));
    auto entity = type.newEntity(in, {}, 1, nullptr);
    in->skip(in->remaining());
    return entity;
}

} // namespace

void Demuxer::apply(Bytes record) {
    if (state_ != open)
        return;
    if (record.size() < headerSize)
        return fail("broken framing: a record is shorter than its header");
    ++recordsRead_;

    auto const header = loadHeader(record.data());
    auto const payload = record.subspan(headerSize);
    in_->payloadIs(payload);
    if (header.entityId == linkEntityId)
        return applyLinkRecord(header, payload);

    Ptr<Adapter> const adapter = reactor(header.entityId);
    if (!adapter) {
        // Dropped. The refusal of its entity has been reported, but what it announces is refused
        // as well, or a reference to that would close the link.
        if (isRefused(header.entityId))
            rememberRefusal(header, payload);
        return;
    }
    if (!adapter->isKnownToPeer())
        return;
    try {
        applyEntityRecord(*adapter, header);
    } catch (...) {
        refuse(adapter->zymNotifierEntity(), header, payload);
    }
}

/// Reports the exception that refused `header`'s record, and then one that an observer let out
/// before. What the record made known is remembered first, for the failure handler may throw: each
/// is reported all the same, and the first exception of the handler leaves afterwards.
void Demuxer::refuse(Entity* entity, MsgHeader const& header, Bytes payload) {
    rememberRefusal(header, payload);
    std::exception_ptr handlerThrew;
    for (auto const& reason : {std::current_exception(), std::exchange(unheard_, nullptr)}) {
        try {
            if (reason)
                std::rethrow_exception(reason);
        } catch (...) {
            try {
                reportCurrentException(entity, header.attributeId);
            } catch (...) {
                if (!handlerThrew)
                    handlerThrew = std::current_exception();
            }
        }
    }
    if (handlerThrew)
        std::rethrow_exception(handlerThrew);
}

/// After `header`'s record was refused: the entity that it would have made known is refused too,
/// unless the link has failed. A member that this link knows under that id stays, although a
/// transfer that its announcement was part of has marked it for deletion.
void Demuxer::rememberRefusal(MsgHeader const& header, Bytes payload) {
    auto const [id, type] = madeKnownBy(header, payload);
    if (state_ != open || !id.isAssigned() || id == linkEntityId)
        return;
    if (auto* const held = reactor(id)) {
        held->zym_bitSet().flagIs(Flag::resyncMarked, false);
        return;
    }
    if (isOwn(id))
        return;
    if (refused_.size() >= maxRefusedIds && !refused_.contains(id))
        return fail(
            limitReached("the peer has too many refused entities", "maxRefusedIds", maxRefusedIds));
    refused_.insert_or_assign(id, type);
}

ZymType::Announced Demuxer::madeKnownBy(MsgHeader const& header, Bytes payload) const {
    if (header.code == RecordCode::transactionMarker)
        return {};
    ZymType const* addressee = nullptr;
    if (auto const* const adapter = reactor(header.entityId)) {
        if (auto const* const entity = adapter->zymNotifierEntity())
            addressee = entity->fwkType();
    } else if (auto const refused = refused_.find(header.entityId); refused != refused_.end()) {
        addressee = refused->second;
    }
    auto const in = make<In>(nullptr);
    in->payloadIs(payload);
    try {
        if (header.entityId == linkEntityId)
            return header.attributeId == AttrId::creation ? createdBy(in) : ZymType::Announced();
        return addressee ? addressee->announcedBy(header.attributeId, *in) : ZymType::Announced();
    } catch (RangeException const&) {
        return {};
    }
}

void Demuxer::applyEntityRecord(Adapter& adapter, MsgHeader const& header) {
    auto const size = static_cast<unsigned>(in_->remaining());
    if (header.sizeVaries == 0 && header.fixedSize != size)
        throwRangeException("a record is not of the size that its header gives");
    if (header.code != RecordCode::transactionMarker)
        return adapter.handleAttrDeserialization(header.attributeId, {}, size, nullptr);

    adapter.checkPeerMayWrite(header.attributeId);
    auto const type = in_->nextU32();
    auto const argument = in_->nextU32();
    if (type > StreamAdapter::transactionEnd)
        throwRangeException("StreamAdapter::AttrTransactionType");
    queue_.wakeAll();
    adapter.handleAttrTransaction(header.attributeId,
                                  static_cast<StreamAdapter::AttrTransactionType>(type), argument);
}

void Demuxer::applyLinkRecord(MsgHeader const& header, Bytes payload) {
    auto const id = header.attributeId;
    Ptr<Entity> created;
    try {
        if (id == AttrId::creation)
            created = applyCreationRecord();
        else if (id == AttrId::release)
            applyRelease();
        else if (id == AttrId::keep || id == AttrId::gone)
            applyReleaseAnswer(id);
        else
            throwRangeException(format("the link has no record %d", id));
    } catch (...) {
        refuse(nullptr, header, payload);
    }
    if (!created)
        return;
    if (hasMirror(*created))
        report({nullptr, id,
                "the mirror of " + created->fullName() + " is still in use for another entity"});
    if (auto const handler = onCreation_)
        handler(created);
}

/// Answers the entity if it is a new one.
Ptr<Entity> Demuxer::applyCreationRecord() {
    if (roots_.commonAccess().hasAny(Flag::readOnlyProxy))
        throwInternalException("write-update from readonly proxy: a creation record peerName: " +
                               out_->peerName());
    auto entity = readEntity(in_);
    ConnectionInSizeAnchor const section(in_, openSection(*in_, Out::ownEntityId));
    auto const id = in_->nextEntityId();
    checkAnnouncedId(nullptr, id);

    if (bindMirror(*entity, id))
        return nullptr;
    entity->madeByCreationRecord_ = true;
    entity->zymNboAttrLogSaIs(roots_.commonAccess(), 1, out_, nullptr)
        ->doEntityIdIs(id, this, true);
    return entity;
}

} // namespace Zym::NboAttrLog
