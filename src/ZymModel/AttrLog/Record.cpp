#include <ZymModel/AttrLog/Record.h>

#include <Zym/Dir.h>

#include <algorithm>

namespace Zym::AttrLog {

AttributeId Wrapper::unwrap(In& in, AttributeId id, std::span<AttributeId const> collections) {
    std::size_t const length = in.nextU16();
    entityIdOffset_ = in.nextU16();
    if (length < consumed(in) || length % sizeof(AttributeId) != 0 ||
        length - consumed(in) > in.remaining())
        throwRangeException("the wrapper of a record has a bad length");

    while (consumed(in) < length) {
        auto const candidate = in.nextint();
        auto const isNamed = [&](AttributeId own) { return candidate == own || candidate == -own; };
        if (std::any_of(collections.begin(), collections.end(), isNamed)) {
            id = candidate;
            in.skip(length - consumed(in));
        }
    }
    if (id > 0)
        in.nextU32(); // An addition has a word here that says nothing to this end.
    return id;
}

void Wrapper::skipToEntityId(In& in) const {
    if (entityIdOffset_ == 0)
        return;
    if (entityIdOffset_ < consumed(in) || entityIdOffset_ - consumed(in) > in.remaining())
        throwRangeException("the wrapper of a record has a bad entity-id offset");
    in.skip(entityIdOffset_ - consumed(in));
}

EntityId Record::announcedEntityId() const {
    auto const* const demuxer = sa.streamDemuxer();
    return demuxer ? demuxer->madeKnownBy({sa.entityId(), header_}, payload_).id : EntityId();
}

std::optional<String8> Record::nextPiece() {
    auto* const demuxer = sa.streamDemuxer();
    auto* const flowIn = demuxer ? demuxer->flowIn(sa.entityId()) : nullptr;
    auto* const pending = flowIn ? flowIn->iter(id) : nullptr;
    String8::Iterator fresh;
    auto& text = pending ? *pending : fresh;
    if (size_ != 0) {
        Ptr<In> const input = &in;
        ConnectionInSizeAnchor const piece(input, size_);
        input >> text;
    }

    if (!text.isComplete()) {
        if (!pending && demuxer)
            demuxer->flowInIs(sa.entityId())->iterIs(id, std::move(fresh));
        return std::nullopt;
    }
    String8 complete(text);
    if (pending) {
        flowIn->iterDel(id);
        if (flowIn->isIdle())
            demuxer->flowInDel(sa.entityId());
    }
    return complete;
}

void Record::applySyncMode() {
    auto const mode = StreamAdapter::SyncModeInstance(in.nextU32());
    Ptr<Entity> const entity = sa.zymNotifierEntity();
    for (auto const& demuxer : globalNboAttrLogDemuxerManager()->nboDemuxerIterator()) {
        Ptr<Sa> const reactor = demuxer->reactor(sa.entityId());
        if (reactor && reactor->zymNotifierEntity() == entity) {
            FlagScope const changing(*reactor, Flag::syncModeChanging);
            reactor->syncModeIs(mode);
        }
    }
    channelModeIs(MsgChannel::synchronised);

    auto const dir = entity ? narrow<Dir>(entity->parent()) : nullptr;
    if (mode != StreamAdapter::synchronised || !dir)
        return;
    sa.zym_bitSet().flagIs(Flag::entityReactorActive, false); // What the entry changes is sent.
    if (auto const entry = dir->entry(entity->name()); entry && entry->entity() == entity)
        entry->stateIs(Dir::Entry::synchronised);
}

} // namespace Zym::AttrLog
