#pragma once

// One incoming record, and the steps of its handling that do not depend on the entity's type.

#include <ZymModel/AttrLog/Guards.h>
#include <ZymModel/AttrLog/Reader.h>

#include <optional>
#include <span>

namespace Zym::AttrLog {

/// The start of a record's payload. A wrapped record (±`AttrId::wrapped`) begins with a wrapper,
/// which names the collection that the record is for, and may say where the member's entity id is.
class ZYM_API Wrapper {
public:
    /// The payload starts at the position of `in`.
    explicit Wrapper(In const& in) noexcept : start_(in.position()) {}

    /// Reads the wrapper. Answers its first candidate that names one of `collections`, for an
    /// addition or a deletion, or else `id`.
    AttributeId unwrap(In& in, AttributeId id, std::span<AttributeId const> collections);
    /// Skips to where the wrapper, if there was one, said that the member's entity id is.
    void skipToEntityId(In& in) const;

private:
    std::size_t consumed(In const& in) const noexcept { return in.position() - start_; }

    std::size_t start_;
    std::size_t entityIdOffset_ = 0;
};

/// The id of a record for an `E`: the one in its header, or the collection that its wrapper names.
template <class E>
AttributeId unwrap(Wrapper& wrapper, In& in, AttributeId id) {
    static constexpr auto wrappable =
        Model::idsOf(select(Model::EveryAttribute<E>(), Model::isOwning));
    if (wrappable.empty() || (id != AttrId::wrapped && id != -AttrId::wrapped))
        return id;
    return wrapper.unwrap(in, id, wrappable);
}

/// Lives while a record is handled. A record is applied to the entity, or else replayed: it is only
/// read, and the adapter sends its own state of the attribute.
class ZYM_API Record : public Reader {
public:
    /// To apply it, holds `Flag::entityReactorActive`, by the rules of that bit. Refuses a record
    /// from a read-only peer.
    Record(Sa& adapter, In& input, AttributeId attribute, unsigned size, bool replay)
        : Reader(input, &adapter), sa(adapter), in(input), id(attribute), isReplay(replay),
          size_(size), header_(attribute), payload_(input.unread()), wrapper_(input) {
        if (isReplay)
            return;
        if (sa.hasFlag(Flag::entityReactorActive))
            throwInternalException("entity reactor is already active");
        active_.emplace(sa);
        sa.checkPeerMayWrite(id);
    }

    /// Reads the wrapper of a wrapped record for an `E`, whose id becomes the collection's.
    template <class E>
    void unwrapFor() {
        id = unwrap<E>(wrapper_, in, id);
    }
    void skipToEntityId() { wrapper_.skipToEntityId(in); }
    /// The entity id of the member that the record announces, however far it has been read; none
    /// if it ends before the id.
    EntityId announcedEntityId() const;

    /// Reads the record as a piece of string attribute `id`, and answers the string if it is
    /// complete.
    std::optional<String8> nextPiece();
    void applySyncMode();

    Sa& sa;
    In& in;
    AttributeId id;
    bool const isReplay;

private:
    unsigned size_;
    AttributeId header_; ///< The id in the record's header.
    NboAttrLog::Bytes payload_;
    Wrapper wrapper_;
    std::optional<Sa::IsActiveAnchor> active_;
};

} // namespace Zym::AttrLog
