#pragma once

#include <Zym/String.h>

#include <exception>
#include <utility>

namespace Zym {

/// The base of all that the runtime and the type libraries throw.
class ZYM_API Exception : public std::exception {
public:
    /// The families of exceptions that a scope can declare with `Expect`.
    enum Id : unsigned { any = 0, range = 12, nameInUse = 16, attrLogWrite = 48 };

    explicit Exception(String8 message) noexcept : message_(std::move(message)) {}
    ~Exception() override;

    char const* what() const noexcept override { return message_.c_str(); }
    /// The whole message, also where it quotes input with a NUL in it.
    String8 const& message() const noexcept { return message_; }

private:
    String8 message_;
};

/// A value, a text or a record is outside what its type allows.
class ZYM_API RangeException : public Exception {
    using Exception::Exception;
};

/// A collection already has another member under that key.
class ZYM_API NameInUseException : public Exception {
    using Exception::Exception;
};

/// An operation is not possible in the state that its object is in.
class ZYM_API InternalException : public Exception {
    using Exception::Exception;
};

/// A change cannot be sent, because its stream adapter is read-only.
class ZYM_API ReadOnlyException : public Exception {
    using Exception::Exception;
};

/// A record refers to an entity of the wrong type.
class ZYM_API AttrLogEntityException : public Exception {
    using Exception::Exception;
};

/// The open record was abandoned to let another go first; its writer must start again.
class ZYM_API AttrLogRecordException : public Exception {
    using Exception::Exception;
};

/// A referenced entity cannot be named to the peer yet; the record must wait.
class ZYM_API EntityIdUnavailableException : public Exception {
    using Exception::Exception;
};

/// A record or a string is beyond the size limits of the wire format.
class ZYM_API TooLargeException : public RangeException {
    using RangeException::RangeException;
};

/// The two ends of a link no longer agree about framing or entity ids. The link closes.
class ZYM_API ProtocolException : public Exception {
    using Exception::Exception;
};

[[noreturn]] ZYM_API void throwRangeException(char const* message);
[[noreturn]] ZYM_API void throwRangeException(String8 const& message);
[[noreturn]] ZYM_API void throwNameInUseException(String8 const& message);
[[noreturn]] ZYM_API void throwInternalException(String8 const& message);

/// Declares that a scope is prepared for a family of exceptions. This runtime keeps no record of
/// unexpected ones, so the declaration is for the reader and compiles to nothing.
class [[maybe_unused]] Expect {
public:
    constexpr explicit Expect(Exception::Id /*expected*/) noexcept {}
};

} // namespace Zym
