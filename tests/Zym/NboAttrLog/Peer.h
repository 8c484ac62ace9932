#pragma once

// What the tests and the peer process agree on.

#include <support/Dump.h>
#include <support/Trees.h>

#include "Socket.h"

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

/// Statuses that the end which stays deletes when the other ends, so that it asks for releases.
inline constexpr unsigned endingStatuses = 1000;

/// Far more than a socket's buffers hold, and with the deletions still less than a link's.
inline constexpr std::size_t endingStringSize = 100'000;

inline Zym::Name endingStatus(unsigned n) { return "gone" + std::to_string(n); }

/// The trees of an ending connection.
inline void populateForTheEnd(Trees const& trees) {
    trees.populate(1);
    for (unsigned n = 0; n < endingStatuses; ++n)
        trees.slotStates->slotStatusIs(endingStatus(n), nullptr);
}

/// The end that stays answers a slot configuration "end" with flows under way: it deletes the
/// statuses, and starts a string far longer than the socket's buffers.
class EndAnswerer : public Fan::Config::NotifieeConst {
public:
    explicit EndAnswerer(Trees const& trees) : trees_(trees) {
        notifierIs(trees.slots);
        isRegisteredNotifieeIs(true);
    }

    void onSlotConfig(Zym::Name name) override {
        if (name != "end" || !notifier()->slotConfig(name))
            return;
        for (unsigned n = 0; n < endingStatuses; ++n)
            trees_.slotStates->slotStatusDel(endingStatus(n));
        trees_.slotStates->slotStatus("slot")->confirmStrIs(std::string(endingStringSize, 'z'));
    }

private:
    Trees const& trees_;
};

/// Asks the peer for that answer, and once it has begun to arrive, ends the connection in order.
/// The peer has buffered all of it by then, deletions, releases and string, and writes it out
/// before it ends.
inline bool endFirst(Zym::NboAttrLog::Link& link, int socket, Trees const& trees) {
    trees.slots->slotConfigIs("end");
    auto const hasBegun = [&] { return trees.slotStates->slotStatus().size() <= endingStatuses; };
    return pumpUntil(link, socket, hasBegun) && finish(link, socket);
}

/// Whether the end that shut down first has all of the answer.
inline bool hasTheEnd(Trees const& trees) {
    auto const status = trees.slotStates->slotStatus("slot");
    return trees.slotStates->slotStatus().size() == 1 &&
           status->confirmStr().size() == endingStringSize;
}

} // namespace Support
