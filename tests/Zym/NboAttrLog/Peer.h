#pragma once

// What the tests and the peer process agree on.

#include <support/Dump.h>
#include <support/Trees.h>

namespace Support {

/// The peer's end of the socket is its standard input.
inline constexpr int peerSocket = 0;

inline std::string dumpAfter(std::initializer_list<std::uint8_t> populations) {
    Trees const trees;
    for (auto const n : populations)
        trees.populate(n);
    return Dump::of(trees.roots());
}

/// Far more than a socket's buffers hold.
inline void addLongNames(Trees const& trees, std::uint8_t n) {
    for (unsigned tray = n; tray < 40; ++tray)
        trees.slots->supportedFanTrayIs("big" + std::to_string(tray))
            ->modelNameIs(std::string(200'000, static_cast<char>('a' + n)));
}

} // namespace Support
