/*
 * Throw helpers that turn a message into an exception of the matching class; none returns, so
 * nothing after a call runs.
 */
#include <Zym/Exception.h>

namespace Zym {

Exception::~Exception() = default;

void throwRangeException(char const* message) { throw RangeException(message); }
void throwRangeException(String8 const& message) { throw RangeException(message); }
void throwNameInUseException(String8 const& message) { throw NameInUseException(message); }
void throwInternalException(String8 const& message) { throw InternalException(message); }

} // namespace Zym
