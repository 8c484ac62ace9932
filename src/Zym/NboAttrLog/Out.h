#pragma once

#include <Zym/NboAttrLog/In.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace Zym {
namespace NboAttrLog {

/// The records that wait to be sent on one link. A record is `nextHeaderIs`, the token
/// `beginPayload`, its values and the token `endRecord`; it exists only from that last token on.
///
/// The buffer has a soft limit. Writers ask for room before a record, and the record always fits.
class ZYM_API Out : public PtrInterface {
public:
    enum TransactToken { beginPayload = 1, endRecord = 3 };
    /// The sections of a creation record.
    enum PayloadSection : std::uint8_t { typeNames = 1, constructorArguments = 3, ownEntityId = 4 };

    static constexpr std::size_t defaultSoftLimit = std::size_t{256} * 1024;
    /// A string is only started outside a flow while more bytes than this are free.
    static constexpr std::size_t stringReserve = 49151;

    /// `reverseLog` may be null.
    explicit Out(Ptr<In> reverseLog, std::size_t softLimit = defaultSoftLimit,
                 String8 peerName = {}) noexcept
        : reverseLog_(std::move(reverseLog)), softLimit_(softLimit), limit_(softLimit),
          peerName_(std::move(peerName)) {}

    /// The input of the same link.
    Ptr<In> const& reverseLog() const noexcept { return reverseLog_; }
    Demuxer* demuxer() const noexcept { return reverseLog_ ? reverseLog_->demuxer() : nullptr; }
    String8 const& peerName() const noexcept { return peerName_; }

    bool hasSufficientBuffer() const noexcept { return committed_ < limit_; }
    /// While set, the stream counts as full however little is in it.
    bool isHeldBack() const noexcept { return limit_ != softLimit_; }
    void isHeldBackIs(bool heldBack) noexcept { limit_ = heldBack ? 0 : softLimit_; }
    /// Above `stringReserve` while there is room, otherwise 0. It saturates, for a limit near the
    /// largest size asks for none.
    std::size_t freeBytes() const noexcept {
        constexpr auto most = std::numeric_limits<std::size_t>::max() - stringReserve;
        return hasSufficientBuffer() ? std::min(limit_ - committed_, most) + stringReserve : 0;
    }
    /// The most that a record with a piece of a string takes.
    static constexpr std::size_t maxMessageSize() noexcept { return 0x8000; }

    /// The id that names `entity` on this link; see `Demuxer::idFor`.
    std::uint64_t connectionEidFor(Entity const& entity) const;

    /// Opens a record, and abandons one that is still open.
    void nextHeaderIs(MsgHeader const& header) {
        abandonRecord();
        auto* at = buffer_.extend(lengthSize + headerSize) + lengthSize;
        at = storeNumber(at, header.entityId.value());
        at = storeNumber(at, static_cast<std::uint32_t>(header.attributeId));
        at = storeNumber(at, header.sizeVaries);
        at = storeNumber(at, header.fixedSize);
        at = storeNumber(at, header.code);
        storeNumber(at, header.trailing);
    }
    void currentPayloadSectionIs(unsigned section);
    template <std::unsigned_integral T>
    void put(T value) {
        storeNumber(buffer_.extend(sizeof value), value);
    }
    void putBytes(std::string_view bytes);
    /// Completes the open record. One beyond `maxRecordSize` raises `TooLargeException` instead.
    void commitRecord() {
        auto const length = buffer_.size() - committed_ - lengthSize;
        if (length > maxRecordSize || sectionSize_ != 0) [[unlikely]]
            closeUnusualRecord();
        storeNumber(&buffer_.bytes()[committed_], static_cast<std::uint32_t>(length));
        committed_ = buffer_.size();
        ++recordsWritten_;
    }
    bool isRecordOpen() const noexcept { return buffer_.size() != committed_; }
    void abandonRecord() noexcept {
        buffer_.truncate(committed_);
        sectionSize_ = 0;
    }

    std::uint64_t recordsWritten() const noexcept { return recordsWritten_; }
    /// The bytes of the complete records, and how many of them have now been sent.
    ConstBytes pending() const noexcept { return buffer_.bytes().first(committed_); }
    void sent(std::size_t count) noexcept {
        buffer_.consume(count);
        committed_ -= count;
        bytesSent_ += count;
    }
    std::uint64_t bytesSent() const noexcept { return bytesSent_; }

private:
    void closeSection() noexcept;
    void closeUnusualRecord();

    Ptr<In> reverseLog_;
    ByteQueue buffer_;
    std::size_t committed_ = 0;
    std::size_t sectionSize_ = 0; ///< Where in the open record the open section's size goes.
    std::size_t softLimit_;
    std::size_t limit_;
    std::uint64_t recordsWritten_ = 0;
    std::uint64_t bytesSent_ = 0;
    String8 peerName_;
};

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, Out::TransactToken token) {
    if (token == Out::endRecord)
        out->commitRecord();
    return out;
}

/// An unsigned number of any width, or a `bool` as one byte.
template <std::unsigned_integral T>
Ptr<Out> const& operator<<(Ptr<Out> const& out, T value) {
    if constexpr (std::same_as<T, bool>)
        out->put<std::uint8_t>(value);
    else
        out->put(value);
    return out;
}

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, int value) {
    return out << static_cast<std::uint32_t>(value);
}

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, double value) {
    return out << std::bit_cast<std::uint64_t>(value);
}

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, EntityId const& id) {
    return out << id.value();
}

ZYM_API Ptr<Out> const& operator<<(Ptr<Out> const& out, String8 const& text);

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, TypeId const& type) {
    return out << type.name;
}

} // namespace NboAttrLog

namespace Connection {
using Out = NboAttrLog::Out;
}

/// Writes the next piece of a string, and moves `position` past it. A string beyond
/// `maxStreamedStringSize` raises `TooLargeException`.
ZYM_API Ptr<Connection::Out> const& operator<<(Ptr<Connection::Out> const& out,
                                               String8::IteratorConst& position);

} // namespace Zym
