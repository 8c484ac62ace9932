/*
 * Builds and hashes the shared, counted bytes behind the string types, and formats text into them.
 * Header, bytes and closing NUL sit in one allocation, which the last holder frees through
 * destroy. The hash is computed on first demand and kept in the header.
 */
#include <Zym/Exception.h>
#include <Zym/String.h>

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <new>
#include <ostream>

namespace Zym {

StringN<unsigned char>::StringN(std::string_view text) {
    if (text.empty())
        return;
    if (text.size() > std::size_t{std::numeric_limits<std::int32_t>::max()})
        throwRangeException("string too long");
    void* const memory = ::operator new(sizeof(Data) + text.size() + 1);
    data_ = new (memory) Data{1, static_cast<std::uint32_t>(text.size()), 0};
    text.copy(data_->bytes(), text.size());
    data_->bytes()[text.size()] = '\0';
}

void StringN<unsigned char>::destroy(Data* data) noexcept { ::operator delete(data); }

std::uint32_t StringN<unsigned char>::computeHash() const noexcept {
    std::uint32_t hash = 2166136261; // FNV-1a
    for (char const byte : view())
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619;
    hash ^= hash >> 16; // Maps use the low bits, and the high ones are the better mixed.
    // Threads that race here store the same value, so relaxed order is enough. A result of 0 reads
    // as not yet known and is worked out again.
    data_->hash.store(hash, std::memory_order_relaxed);
    return hash;
}

std::ostream& operator<<(std::ostream& stream, StringN<unsigned char> const& text) {
    return stream.write(text.c_str(), static_cast<std::streamsize>(text.size()));
}

String8::String8(Iterator const& received) : StringN(received.received) {}

String8 operator+(String8 const& a, String8 const& b) {
    return std::string(a.view()).append(b.view());
}

String8 format(char const* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    int const size = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);
    if (size <= 0)
        return {};

    std::string text(static_cast<std::size_t>(size), '\0');
    // The measuring pass used the list up, so it is started afresh.
    va_start(arguments, pattern);
    // The extra byte is for the NUL, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    va_end(arguments);
    return text;
}

} // namespace Zym
