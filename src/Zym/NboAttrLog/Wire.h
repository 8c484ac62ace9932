#pragma once

// The constants and small types of the wire format, which docs/wire-format.md describes.

#include <Zym/AttributeId.h>
#include <Zym/String.h>

#include <compare>
#include <cstddef>
#include <cstdint>

namespace Zym {

/// Names an entity on one link. Bit 0 says that the id has been assigned, and the top bit from
/// which end's half it was drawn.
class EntityId {
public:
    constexpr EntityId() noexcept = default;
    constexpr explicit EntityId(std::uint64_t value) noexcept : value_(value) {}
    static constexpr EntityId fromNumber(std::uint64_t number, bool secondHalf) noexcept {
        return EntityId((secondHalf ? secondHalfBit : 0) | number << 1 | 1);
    }

    constexpr std::uint64_t value() const noexcept { return value_; }
    constexpr bool isAssigned() const noexcept { return (value_ & 1) != 0; }
    constexpr bool isOfSecondHalf() const noexcept { return (value_ & secondHalfBit) != 0; }
    /// Every bit takes part, for the ids that are still in use can lie any stride apart.
    constexpr std::uint32_t hash() const noexcept {
        constexpr std::uint64_t golden = 0x9e3779b97f4a7c15;
        auto mixed = value_;
        for (int round = 0; round < 2; ++round)
            mixed = (mixed ^ mixed >> 32) * golden;
        return static_cast<std::uint32_t>(mixed >> 32);
    }
    friend constexpr auto operator<=>(EntityId, EntityId) noexcept = default;

private:
    static constexpr std::uint64_t secondHalfBit = std::uint64_t{1} << 63;
    std::uint64_t value_ = 0;
};

/// The qualified name of a type, in a creation record.
struct TypeId {
    String8 name;
};

/// Selects the constructor that reads a value from a stream.
struct StreamBogon {
    constexpr StreamBogon(int /*unused*/ = 0) noexcept {}
};

namespace NboAttrLog {

/// The address of the records that concern the link itself: creation, release, keep and gone.
inline constexpr EntityId linkEntityId{1};

namespace RecordCode {
inline constexpr std::uint32_t plain = 0;
inline constexpr std::uint32_t announcement = 151;
inline constexpr std::uint32_t transactionMarker = 152;
} // namespace RecordCode

struct MsgHeader {
    EntityId entityId;
    AttributeId attributeId = AttrId::none;
    std::uint8_t sizeVaries = 1;
    std::uint32_t fixedSize = 0; ///< The size of the payload, if `sizeVaries` is 0.
    std::uint32_t code = RecordCode::plain;
    std::uint8_t trailing = 0;

    friend bool operator==(MsgHeader const&, MsgHeader const&) = default;
};

/// A record is its length, then that many bytes: the header and the payload.
inline constexpr std::size_t lengthSize = 4;
inline constexpr std::size_t headerSize = 22;

/// The most that a record's length may say.
inline constexpr std::size_t maxRecordSize = std::size_t{1} << 20;
/// The longest string that may be sent in pieces.
inline constexpr std::size_t maxStreamedStringSize = std::size_t{1} << 26;

/// While so many releases are unanswered the stream counts as full, and no more than so many are on
/// the wire.
inline constexpr std::size_t maxUnansweredReleases = 4096;
/// The most releases and answers that may wait for the peer to read them. If it keeps to the limit
/// above, there are at most that many of each.
inline constexpr std::size_t maxUnreadReleaseRecords = 4 * maxUnansweredReleases;
/// The most ids that the peer may put into one bucket of a hash map. Only forged ids come near it.
inline constexpr std::size_t maxBucketLength = 128;
/// The most entities of the peer that may stand refused at once: those whose creation record or
/// announcement was refused, and those that depend on them. Past it the link closes. One leaves the
/// count when the peer releases its id.
inline constexpr std::size_t maxRefusedIds = 65536;
/// A `pump()` whose transaction markers have walked so many members applies no further record.
inline constexpr std::size_t maxMembersPerPump = 65536;

} // namespace NboAttrLog
} // namespace Zym
