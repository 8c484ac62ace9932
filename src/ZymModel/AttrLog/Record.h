#pragma once

// One incoming record, and the steps of its handling that do not depend on the entity's type.

#include <ZymModel/AttrLog/Guards.h>
#include <ZymModel/AttrLog/Reader.h>

#include <optional>
#include <span>

namespace Zym::AttrLog {

/// Lives while a record is handled. A record is applied to the entity, or else replayed: it is only
/// read, and the adapter sends its own state of the attribute.
class ZYM_API Record : public Reader {
public:
    /// To apply it, holds `Flag::entityReactorActive`, by the rules of that bit. Refuses a record
    /// from a read-only peer.
    Record(Sa& adapter, In& input, AttributeId attribute, unsigned size, bool replay)
        : Reader(input, &adapter), sa(adapter), in(input), id(attribute), isReplay(replay),
          size_(size), start_(input.position()) {
        if (isReplay)
            return;
        if (sa.hasFlag(Flag::entityReactorActive))
            throwInternalException("entity reactor is already active");
        active_.emplace(sa);
        sa.checkPeerMayWrite(id);
    }

    /// Reads the wrapper of a wrapped record. Its first candidate that names one of `collections`,
    /// for an addition or a deletion, becomes the record's id.
    void unwrap(std::span<AttributeId const> collections);
    /// Skips to where the wrapper, if there was one, said that the member's entity id is.
    void skipToEntityId();
    /// The entity id that ends the announcement of a member, however far it has been read; none if
    /// the record is wrapped or too short to have one.
    EntityId announcedEntityId();

    /// Reads the record as a piece of string attribute `id`, and answers the string if it is
    /// complete.
    std::optional<String8> nextPiece();
    void applySyncMode();

    Sa& sa;
    In& in;
    AttributeId id;
    bool const isReplay;

private:
    std::size_t consumed() const noexcept { return in.position() - start_; }

    unsigned size_;
    std::size_t start_;
    std::size_t entityIdOffset_ = 0;
    bool isWrapped_ = false;
    std::optional<Sa::IsActiveAnchor> active_;
};

} // namespace Zym::AttrLog
