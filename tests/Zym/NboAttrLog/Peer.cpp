// The other process of the tests. It publishes populated trees, and exits with 0 if all was as it
// should be.

#include "Peer.h"
#include "Socket.h"

using namespace Support;
using Zym::NboAttrLog::Link;

int main(int argc, char** argv) {
    std::string const role = argc == 2 ? argv[1] : "";
    Trees const trees;
    if (role == "ends" || role == "stays")
        populateForTheEnd(trees);
    else
        trees.populate(1);
    if (role == "heavy" || role == "restarted")
        addLongNames(trees, role == "restarted" ? 2 : 1);

    Link link(peerSocket, Link::Side::first);
    for (auto const& root : trees.roots())
        link.publish(root);
    auto const answerer = role == "stays" ? make<EndAnswerer>(trees) : nullptr;
    if (!pumpUntil(link, peerSocket, [&] { return link.demuxer()->flowOuts() == 0; }))
        return 1;
    if (role == "ends") {
        if (!endFirst(link, peerSocket, trees) || link.failures() != 0 || !link.error().empty())
            return 5;
        return hasTheEnd(trees) ? 0 : 6;
    }

    // From here on this end only applies the test's changes, and gives up ids that they leave
    // unused.
    auto const written = link.demuxer()->out()->recordsWritten();
    if (!pumpUntil(link, peerSocket, [] { return false; }) || link.failures() != 0 ||
        !link.error().empty())
        return 2;
    if (role != "exchange")
        return 0;
    constexpr unsigned replacedLooseEntities = 4;
    if (link.demuxer()->out()->recordsWritten() - written != replacedLooseEntities)
        return 3;
    return Dump::of(trees.roots()) == dumpAfter({1, 2}) ? 0 : 4;
}
