/*
 * Reads and writes the contents of records, and moves long strings in pieces. ByteQueue supplies
 * the memory; Out appends to it and fills in the size of a section once that section is closed; In
 * reads the values back and refuses malformed ones with an exception. The two operators for string
 * iterators are counterparts: one writes offset, bytes still to follow and the piece, and the
 * other checks these against the part it has already received.
 */
#include <Zym/NboAttrLog/Demuxer.h>

#include <algorithm>

namespace Zym {

namespace {

/// A piece starts with its offset in the string, and the number of bytes that follow the piece.
constexpr std::size_t pieceOverhead =
    NboAttrLog::lengthSize + NboAttrLog::headerSize + 2 * sizeof(std::uint32_t);

std::string_view asText(NboAttrLog::Bytes bytes) noexcept {
    return {reinterpret_cast<char const*>(bytes.data()), bytes.size()};
}

void checkStreamedSize(std::uint64_t size) {
    // The limit itself is allowed: 67108864 bytes pass, one more does not.
    if (size > NboAttrLog::maxStreamedStringSize)
        throw TooLargeException(format("a string of %llu bytes is beyond the limit of %zu",
                                       static_cast<unsigned long long>(size),
                                       NboAttrLog::maxStreamedStringSize));
}

} // namespace

namespace NboAttrLog {

void ByteQueue::makeRoom(std::size_t count) {
    constexpr std::size_t leastCapacity = 4096;
    auto const used = size();
    // Moving to the front must free as much as it copies, or a full queue would do it every time.
    if (begin_ >= used && capacity_ - used >= count) {
        std::memmove(memory_.get(), memory_.get() + begin_, used);
    } else {
        // Room for twice the used bytes keeps repeated growth cheap, and the capacity never
        // shrinks. With 3000 bytes used from offset 1000 of 4096 and 200 wanted, the new block has
        // 6200.
        auto const capacity = std::max({2 * used + count, capacity_, leastCapacity});
        auto memory = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        // bytes() still views the old block through begin_ and end_, so the copy must precede the
        // new values of all three.
        std::copy_n(bytes().data(), used, memory.get());
        memory_ = std::move(memory);
        capacity_ = capacity;
    }
    begin_ = 0;
    end_ = used;
}

bool In::nextbool() {
    auto const byte = nextU8();
    if (byte > 1)
        throwRangeException(format("%u is not a boolean", byte));
    return byte != 0;
}

String8 In::nextString() { return asText(nextBytes(nextU32())); }

EntityId In::peekEntityId() {
    auto const id = nextEntityId();
    // Steps back over the id, so that the next read yields it again.
    position_ -= sizeof id.value();
    return id;
}

void In::lastEntityIdIs(EntityId id) noexcept {
    // Overwrites the id in the payload itself, so a later read of that place gets the new one.
    // This fits only directly after an id was read; the test keeps the write from starting before
    // the payload.
    if (position_ >= sizeof id.value())
        storeNumber(payload_ + position_ - sizeof id.value(), id.value());
}

Ptr<Entity> In::nextEntity() {
    auto const id = nextEntityId();
    // An id of zero stands for a null reference.
    if (id == EntityId())
        return nullptr;
    auto const* const adapter = demuxer_ ? demuxer_->reactor(id) : nullptr;
    // Tested before the general case, so that a reference to a refused entity raises its own
    // exception type and not a ProtocolException.
    if (!adapter && demuxer_ && demuxer_->isRefused(id))
        throw AttrLogEntityException(format("reference to the refused entity id %#llx",
                                            static_cast<unsigned long long>(id.value())));
    // Being held is not enough: the entity must also have been announced and still be attached.
    if (!adapter || !adapter->isKnownToPeer() || !adapter->zymNotifierEntity())
        throwProtocolException("reference to the unknown entity id", id);
    return adapter->zymNotifierEntity();
}

void throwProtocolException(char const* problem, EntityId id) {
    throw ProtocolException(
        format("%s %#llx", problem, static_cast<unsigned long long>(id.value())));
}

String8 limitReached(char const* problem, char const* name, std::size_t limit) {
    return format("%s: %s is %zu", problem, name, limit);
}

void throwLimitReached(char const* problem, char const* name, std::size_t limit) {
    throw ProtocolException(limitReached(problem, name, limit));
}

std::uint64_t Out::connectionEidFor(Entity const& entity) const {
    if (!demuxer())
        throw EntityIdUnavailableException("the stream has no demultiplexer");
    return demuxer()->idFor(entity).value();
}

void Out::putBytes(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer_.extend(bytes.size()));
}

void Out::currentPayloadSectionIs(unsigned section) {
    closeSection();
    put(static_cast<std::uint8_t>(section));
    // Despite its name this holds the place of the size field, counted from the start of the
    // record. It is never 0 for an open section, as the section number precedes it, so 0 can mean
    // that none is open.
    sectionSize_ = buffer_.size() - committed_;
    put(std::uint32_t{});
}

void Out::closeSection() noexcept {
    if (sectionSize_ == 0)
        return;
    auto const field = committed_ + std::exchange(sectionSize_, 0);
    // The size leaves out its own field. With the record at 100, the field at 127 and the buffer
    // ending at 141, it is 10.
    auto const size = buffer_.size() - field - sizeof(std::uint32_t);
    storeNumber(&buffer_.bytes()[field], static_cast<std::uint32_t>(size));
}

void Out::closeUnusualRecord() {
    closeSection();
    // Like every record length, this leaves out the length field itself.
    auto const length = buffer_.size() - committed_ - lengthSize;
    if (length > maxRecordSize) {
        // Dropped before the throw, so that the oversized record does not stay in the buffer.
        abandonRecord();
        throw TooLargeException(
            format("a record of %zu bytes is beyond the limit of %zu", length, maxRecordSize));
    }
}

Ptr<Out> const& operator<<(Ptr<Out> const& out, String8 const& text) {
    out->put(static_cast<std::uint32_t>(text.size()));
    out->putBytes(text);
    return out;
}

} // namespace NboAttrLog

Ptr<Connection::Out> const& operator<<(Ptr<Connection::Out> const& out,
                                       String8::IteratorConst& position) {
    // Checks the whole string and not just the rest, as the reader does with offset plus rest.
    checkStreamedSize(position.text().size());
    auto const rest = position.rest();
    auto const piece = rest.substr(0, Connection::Out::maxMessageSize() - pieceOverhead);
    // Offset and count must be written before `position` moves on. If a piece may take 4000 bytes,
    // a string of 10000 goes out as offset 0 with 6000 to follow, 4000 with 2000, and 8000 with 0.
    out->put(static_cast<std::uint32_t>(position.index()));
    out->put(static_cast<std::uint32_t>(rest.size() - piece.size()));
    out->putBytes(piece);
    position += piece.size();
    return out;
}

Ptr<Connection::In> const& operator>>(Ptr<Connection::In> const& in, String8::Iterator& text) {
    // Taken as 64 bits, so that the sums below cannot wrap around and slip under the limit.
    std::uint64_t const offset = in->nextU32();
    auto const following = in->nextU32();
    auto const piece = asText(in->nextBytes(in->remaining()));
    std::uint64_t const rest = std::uint64_t{piece.size()} + following;
    checkStreamedSize(offset + rest);
    // Offset 0 starts afresh and discards a pending string. Otherwise the piece must fit exactly:
    // with 4000 received and 6000 remaining, only offset 4000 with 6000 bytes in piece and rest is
    // accepted.
    if (offset == 0)
        text.received.clear();
    else if (offset != text.received.size() || rest != text.remaining)
        throwRangeException("a piece does not continue the string that is pending");
    text.received += piece;
    text.remaining = following;
    return in;
}

} // namespace Zym
