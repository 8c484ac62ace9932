#pragma once

#include <Zym/Entity.h>
#include <Zym/NboAttrLog/ByteQueue.h>
#include <Zym/NboAttrLog/Wire.h>

#include <bit>

namespace Zym {

class ConnectionInSizeAnchor;

namespace NboAttrLog {

/// Reads the `headerSize` bytes at `at`.
inline MsgHeader loadHeader(std::uint8_t const* at) noexcept {
    auto const next = [&at]<class T>(T) {
        return loadNumber<T>(std::exchange(at, at + sizeof(T)));
    };
    return {EntityId(next(std::uint64_t())),
            static_cast<AttributeId>(next(std::uint32_t())),
            next(std::uint8_t()),
            next(std::uint32_t()),
            next(std::uint32_t()),
            next(std::uint8_t())};
}

[[noreturn]] void throwProtocolException(char const* problem, EntityId id);
/// The error of a link whose peer has gone beyond the limit called `name`.
String8 limitReached(char const* problem, char const* name, std::size_t limit);
/// The `ProtocolException` with that error.
[[noreturn]] ZYM_API void throwLimitReached(char const* problem, char const* name,
                                            std::size_t limit);

/// Comes before an id that the peer chose goes into `map`. An honest end's ids never pile up in one
/// bucket, since they are mixed before they are hashed.
template <class Map>
void checkRoomForId(Map const& map, EntityId id) {
    if (map.bucketLength(id) >= maxBucketLength)
        throwLimitReached("the peer's ids pile up in one bucket", "maxBucketLength",
                          maxBucketLength);
}

/// Reads the payload of one record. A reader that would go past its end, or meets a value that is
/// none, raises `RangeException`.
class ZYM_API In : public PtrInterface {
public:
    /// `demuxer` resolves references, and may be null.
    explicit In(Demuxer* demuxer) noexcept : demuxer_(demuxer) {}

    /// Null once the link has closed.
    Demuxer* demuxer() const noexcept { return demuxer_; }
    bool isLive() const noexcept { return demuxer_ != nullptr; }

    /// Starts on a payload, which stays the caller's.
    void payloadIs(Bytes payload) noexcept {
        payload_ = payload.data();
        position_ = 0;
        end_ = payload.size();
    }
    /// How many bytes of the payload have been read, and how many are left.
    std::size_t position() const noexcept { return position_; }
    std::size_t remaining() const noexcept { return end_ - position_; }
    /// The bytes that are left, which stay where they are.
    Bytes unread() const noexcept { return {payload_ + position_, remaining()}; }

    Bytes nextBytes(std::size_t count) {
        if (count > remaining()) [[unlikely]]
            throwRangeException("the record ends too early");
        position_ += count;
        return {payload_ + (position_ - count), count};
    }
    void skip(std::size_t count) { nextBytes(count); }

    template <std::unsigned_integral T>
    T next() {
        return loadNumber<T>(nextBytes(sizeof(T)).data());
    }
    std::uint8_t nextU8() { return next<std::uint8_t>(); }
    std::uint16_t nextU16() { return next<std::uint16_t>(); }
    std::uint32_t nextU32() { return next<std::uint32_t>(); }
    std::uint64_t nextU64() { return next<std::uint64_t>(); }
    std::int32_t nextint() { return static_cast<std::int32_t>(nextU32()); }
    double nextdouble() { return std::bit_cast<double>(nextU64()); }
    double nextSeconds() { return nextdouble(); }
    bool nextbool();
    String8 nextString();

    EntityId nextEntityId() { return EntityId(nextU64()); }
    /// Reads an entity id and leaves it to be read again.
    EntityId peekEntityId();
    /// Replaces the entity id that has just been read.
    void lastEntityIdIs(EntityId id) noexcept;

    /// Null for id 0. An id that the link does not know raises `ProtocolException`, unless the
    /// entity was refused: then `AttrLogEntityException` refuses this record too.
    Ptr<Entity> nextEntity();
    template <class T>
    Ptr<T> nextEntity() {
        auto const entity = nextEntity();
        auto typed = narrow<T>(entity);
        if (entity && !typed)
            throw AttrLogEntityException("Entity is the wrong type");
        return typed;
    }

private:
    friend class Demuxer;
    friend class Zym::ConnectionInSizeAnchor;

    Demuxer* demuxer_;
    std::uint8_t* payload_ = nullptr;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
};

} // namespace NboAttrLog

// One class of input plays all three roles.
namespace Connection {
using In = NboAttrLog::In;
}
namespace ByteConnection {
using In = NboAttrLog::In;
}

/// While it lives, `in` yields at most `size` further bytes.
class ConnectionInSizeAnchor {
public:
    ConnectionInSizeAnchor(Ptr<Connection::In> const& in, std::size_t size) noexcept
        : in_(*in), end_(in_.end_) {
        if (size < in_.remaining())
            in_.end_ = in_.position_ + size;
    }
    ConnectionInSizeAnchor(ConnectionInSizeAnchor const&) = delete;
    ConnectionInSizeAnchor& operator=(ConnectionInSizeAnchor const&) = delete;
    ~ConnectionInSizeAnchor() { in_.end_ = end_; }

private:
    Connection::In& in_;
    std::size_t end_;
};

/// Reads all that is left as one piece of a string. A first piece starts `text` afresh; any other
/// must continue it exactly, or it is refused and `text` stays as it was.
ZYM_API Ptr<Connection::In> const& operator>>(Ptr<Connection::In> const& in,
                                              String8::Iterator& text);

/// The demultiplexer of an input, which may be null; null if it has none.
inline NboAttrLog::Demuxer* demuxFor(Ptr<NboAttrLog::In const> const& in) noexcept {
    return in ? in->demuxer() : nullptr;
}

} // namespace Zym
