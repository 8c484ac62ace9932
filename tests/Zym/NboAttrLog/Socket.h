#pragma once

#include <Zym/NboAttrLog/Link.h>

#include <poll.h>
#include <sys/socket.h>

namespace Support {

/// What the loop of a link polls its socket for.
inline short eventsOf(Zym::NboAttrLog::Link const& link) noexcept {
    return static_cast<short>((link.wantsToRead() ? POLLIN : 0) |
                              (link.wantsToWrite() ? POLLOUT : 0));
}

/// Polls and pumps until `done()` and all is written, or the link closes. False after a long
/// silence.
template <class Done>
bool pumpUntil(Zym::NboAttrLog::Link& link, int socket, Done done) {
    while (link.isOpen() && (link.wantsToWrite() || !done())) {
        pollfd watch{socket, eventsOf(link), 0};
        if (poll(&watch, 1, 60'000) == 0)
            return false;
        link.pump();
    }
    return true;
}

/// Ends a connection in order: writes all that is owed, shuts down the writing side, and reads to
/// the peer's end of stream. False after a long silence.
inline bool finish(Zym::NboAttrLog::Link& link, int socket) {
    if (!pumpUntil(link, socket, [] { return true; }))
        return false;
    shutdown(socket, SHUT_WR);
    return pumpUntil(link, socket, [] { return false; });
}

} // namespace Support
