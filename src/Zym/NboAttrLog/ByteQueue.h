#pragma once

#include <Zym/Export.h>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace Zym::NboAttrLog {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<std::uint8_t const>;

/// Converts between host and network byte order, either way.
template <std::unsigned_integral T>
constexpr T networkOrder(T value) noexcept {
    if constexpr (sizeof(T) == 1 || std::endian::native == std::endian::big)
        return value;
    else
        return static_cast<T>(__builtin_bswap64(value) >> (64 - 8 * sizeof(T)));
}

template <std::unsigned_integral T>
std::uint8_t* storeNumber(std::uint8_t* at, T value) noexcept {
    value = networkOrder(value);
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

template <std::unsigned_integral T>
T loadNumber(std::uint8_t const* at) noexcept {
    T value;
    std::memcpy(&value, at, sizeof value);
    return networkOrder(value);
}

/// Bytes that are added at the back and taken from the front, always contiguous. Adding may move
/// them.
class ZYM_API ByteQueue {
public:
    std::size_t size() const noexcept { return end_ - begin_; }
    Bytes bytes() const noexcept { return {memory_.get() + begin_, size()}; }

    /// Adds `count` bytes, for the caller to fill in.
    std::uint8_t* extend(std::size_t count) {
        if (capacity_ - end_ < count) [[unlikely]]
            makeRoom(count);
        end_ += count;
        return memory_.get() + (end_ - count);
    }
    /// Keeps only the first `count` bytes.
    void truncate(std::size_t count) noexcept { end_ = begin_ + count; }
    /// Drops the first `count` bytes.
    void consume(std::size_t count) noexcept {
        begin_ += count;
        if (begin_ == end_)
            begin_ = end_ = 0;
    }

private:
    void makeRoom(std::size_t count);

    std::unique_ptr<std::uint8_t[]> memory_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace Zym::NboAttrLog
