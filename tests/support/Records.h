/*
 * Turns numbers, strings and ids into big-endian bytes, composes whole records from them, and
 * parses an output buffer back into the same Record type, so that tests can compare records by
 * value. bytesOf does the packing that the builders and the framing rest on. A framed record is a
 * four-byte length, a 22-byte header and the payload, and takeRecords reads the fields in the
 * order in which unframed writes them.
 */
#pragma once

// Records built and taken apart by hand, without the library's own writers and readers.

#include <Zym/NboAttrLog/Demuxer.h>

#include <bit>
#include <ostream>
#include <string>
#include <vector>

namespace Support {

/// The wire form of numbers, strings and entity ids.
template <class... Values>
std::string bytesOf(Values const&... values) {
    [[maybe_unused]] auto const one = []<class T>(T const& value) -> std::string {
        if constexpr (std::is_same_v<T, Zym::EntityId>) {
            return bytesOf(value.value());
        } else if constexpr (std::is_same_v<T, double>) {
            return bytesOf(std::bit_cast<std::uint64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            std::string bytes;
            // The most significant byte goes first: 0x0102 as sixteen bits gives 1, then 2. The
            // width comes from the type, so an argument's exact type decides how many bytes are
            // written.
            for (auto byte = sizeof value; byte-- != 0;)
                bytes += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * byte));
            return bytes;
        } else {
            // Text follows its four-byte length: "ab" becomes 0 0 0 2 and the two letters.
            std::string const text(value);
            return bytesOf(static_cast<std::uint32_t>(text.size())) + text;
        }
    };
    return (std::string() + ... + one(values));
}

constexpr std::uint8_t operator""_u8(unsigned long long value) {
    return static_cast<std::uint8_t>(value);
}
constexpr std::uint16_t operator""_u16(unsigned long long value) {
    return static_cast<std::uint16_t>(value);
}

inline constexpr std::uint32_t announcement = 151, marker = 152;
inline constexpr std::uint32_t begins = 0, aborts = 1, ends = 2;
inline constexpr Zym::EntityId theLink{1}, nobody{0};

struct Record {
    Zym::EntityId to;
    std::int32_t attribute = 0;
    std::string payload{};
    std::uint32_t code = 0;
    std::uint32_t fixedSize = 0; ///< 0 where the size varies.

    friend bool operator==(Record const&, Record const&) = default;
    friend std::ostream& operator<<(std::ostream& stream, Record const& record) {
        stream << "{to " << record.to.value() << ", attribute " << record.attribute << ", code "
               << record.code << ", size " << record.fixedSize << ":";
        for (char const byte : record.payload.substr(0, 80))
            stream << ' ' << +static_cast<unsigned char>(byte);
        return stream << "}";
    }
};

inline Record markerOf(Zym::EntityId to, std::int32_t attribute, std::uint32_t type) {
    return {to, attribute, bytesOf(type, 0U), marker};
}

inline Record pieceOf(Zym::EntityId to, std::int32_t attribute, std::string const& text,
                      std::uint32_t offset = 0, std::uint32_t following = 0) {
    // The text is appended raw, without the length that bytesOf would put before a string.
    return {to, attribute, bytesOf(offset, following) + text};
}

inline Record creationOf(std::string const& typeNames, std::string const& arguments,
                         Zym::EntityId id) {
    // The inner bytesOf makes the id a string, so it goes out as a length of 8 and then its eight
    // bytes.
    return {theLink, 136, bytesOf(1_u8, typeNames, 3_u8, arguments, 4_u8, bytesOf(id))};
}

inline std::string unframed(Record const& record) {
    // 8 + 4 + 1 + 4 + 4 + 1 bytes make the header of 22 that takeRecords subtracts.
    return bytesOf(record.to, record.attribute, record.fixedSize == 0, record.fixedSize,
                   record.code, 0_u8) +
           record.payload;
}

inline std::string framed(Record const& record) { return bytesOf(unframed(record)); }

/// Takes the complete records out of `out`.
inline std::vector<Record> takeRecords(Zym::NboAttrLog::Out& out) {
    std::string const bytes(out.pending().begin(), out.pending().end());
    out.sent(bytes.size());
    std::size_t at = 0;
    auto const number = [&](std::size_t width) {
        std::uint64_t value = 0;
        while (width-- != 0)
            value = value << 8 | static_cast<unsigned char>(bytes.at(at++));
        return value;
    };
    std::vector<Record> records;
    while (at != bytes.size()) {
        // The length counts the header too: a payload of 3 bytes is announced as 25.
        auto const size = static_cast<std::size_t>(number(4)) - 22;
        auto& record = records.emplace_back();
        record.to = Zym::EntityId(number(8));
        record.attribute = static_cast<std::int32_t>(number(4));
        bool const sizeVaries = number(1) == 1;
        record.fixedSize = static_cast<std::uint32_t>(number(4));
        record.code = static_cast<std::uint32_t>(number(4));
        if (number(1) != 0 || sizeVaries != (record.fixedSize == 0))
            throw std::logic_error("a header is not as it should be");
        // A payload cut short leaves `at` past the end, so the next round's bytes.at throws
        // std::out_of_range.
        record.payload = bytes.substr(std::exchange(at, at + size), size);
    }
    return records;
}

} // namespace Support
