#pragma once

#include <Zym/NboAttrLog/Link.h>

#include <poll.h>

namespace Support {

/// Polls and pumps until `done()` and all is written, or the link closes. False after a long
/// silence.
template <class Done>
bool pumpUntil(Zym::NboAttrLog::Link& link, int socket, Done done) {
    while (link.isOpen() && (link.wantsToWrite() || !done())) {
        pollfd watch{socket, static_cast<short>(POLLIN | (link.wantsToWrite() ? POLLOUT : 0)), 0};
        if (poll(&watch, 1, 60'000) == 0)
            return false;
        link.pump();
    }
    return true;
}

} // namespace Support
