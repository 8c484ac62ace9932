#pragma once

#include <Zym/PtrInterface.h>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Zym {

template <class Char>
class StringN;

/// An immutable byte string over shared, counted data: a copy allocates nothing. It may hold NULs.
template <>
class ZYM_API StringN<unsigned char> {
public:
    StringN(StringN const& other) noexcept : data_(other.data_) {
        if (data_)
            VFPtrInterface::countAdd(data_->references, 1);
    }
    StringN(StringN&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
    StringN& operator=(StringN other) noexcept {
        std::swap(data_, other.data_);
        return *this;
    }
    ~StringN() {
        if (data_ && VFPtrInterface::countAdd(data_->references, -1U) == 0)
            destroy(data_);
    }

    std::size_t size() const noexcept { return data_ ? data_->size : 0; }
    bool empty() const noexcept { return data_ == nullptr; }
    char const* c_str() const noexcept { return data_ ? data_->bytes() : ""; }
    std::string_view view() const noexcept { return {c_str(), size()}; }
    operator std::string_view() const noexcept { return view(); }

    /// The same in every process and on every word size. It is worked out once for each string.
    std::uint32_t hash() const noexcept {
        if (!data_)
            return 0;
        auto const known = data_->hash.load(std::memory_order_relaxed);
        return known != 0 ? known : computeHash();
    }

    friend bool operator==(StringN const& a, StringN const& b) noexcept {
        return a.data_ == b.data_ || a.view() == b.view();
    }
    friend bool operator==(StringN const& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(StringN const& a, StringN const& b) noexcept {
        return a.view().compare(b.view()) <=> 0;
    }

protected:
    StringN() noexcept = default;
    explicit StringN(std::string_view text);

private:
    /// Followed in memory by the bytes and a NUL.
    struct Data {
        std::uint32_t references;
        std::uint32_t size;
        std::atomic<std::uint32_t> hash; ///< 0 until it is needed.
        char* bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
    };

    static void destroy(Data* data) noexcept;
    std::uint32_t computeHash() const noexcept;

    Data* data_ = nullptr; ///< Null for the empty string.
};

ZYM_API std::ostream& operator<<(std::ostream& stream, StringN<unsigned char> const& text);

/// The string of attribute values and texts.
class ZYM_API String8 : public StringN<unsigned char> {
public:
    class IteratorConst;
    class Iterator;

    String8() noexcept = default;
    String8(char const* text) : StringN(text ? text : "") {}
    String8(std::string_view text) : StringN(text) {}
    String8(std::string const& text) : StringN(text) {}
    String8(StringN const& other) noexcept : StringN(other) {}
    /// What has arrived of a string that comes in pieces.
    explicit String8(Iterator const& received);
};

ZYM_API String8 operator+(String8 const& a, String8 const& b);

/// Formats like `printf`.
[[gnu::format(printf, 1, 2)]] ZYM_API String8 format(char const* pattern, ...);

/// A reading position. It keeps its string alive.
class String8::IteratorConst {
public:
    IteratorConst() noexcept = default;
    explicit IteratorConst(String8 text, std::size_t index = 0) noexcept
        : text_(std::move(text)), index_(index) {}

    String8 const& text() const noexcept { return text_; }
    std::size_t index() const noexcept { return index_; }
    bool atEnd() const noexcept { return index_ >= text_.size(); }
    /// The bytes from here to the end of the string.
    std::string_view rest() const noexcept { return atEnd() ? "" : text_.view().substr(index_); }

    IteratorConst& operator+=(std::size_t bytes) noexcept {
        index_ += bytes;
        return *this;
    }
    friend bool operator==(IteratorConst const& a, IteratorConst const& b) noexcept {
        return a.index_ == b.index_;
    }

private:
    String8 text_;
    std::size_t index_ = 0;
};

/// A string that arrives in pieces. A new one is empty and complete.
class String8::Iterator {
public:
    std::string received;
    std::uint32_t remaining = 0; ///< Bytes still to come.

    bool isComplete() const noexcept { return remaining == 0; }
};

/// The string that names entities and attributes.
class ZYM_API Name : public StringN<unsigned char> {
public:
    Name() noexcept = default;
    Name(char const* text) : StringN(text ? text : "") {}
    Name(std::string_view text) : StringN(text) {}
    Name(std::string const& text) : StringN(text) {}
    Name(StringN const& other) noexcept : StringN(other) {}

    static ZymType* _fwkType();
};

} // namespace Zym
