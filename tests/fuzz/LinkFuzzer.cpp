// Bytes into a link that shares populated trees with its peer. The first byte chooses the set-up.

#include <fuzz/Fuzzer.h>
#include <support/Dump.h>
#include <support/MemoryPipe.h>
#include <support/Records.h>
#include <support/Trees.h>

using namespace Support;
using Fuzz::require;
using Zym::NboAttrLog::Link;

namespace {

/// What the end under test does with its trees.
enum Setup : std::uint8_t { mirrors, publishes, publishesReadOnly, setups };

void share(Link& link, Trees const& trees, bool publish, Zym::Zym_BitSet bits = {}) {
    for (auto const& root : trees.roots())
        publish ? link.publish(root, bits) : link.mirror(root, bits);
}

/// What a real peer sends while it changes the trees and empties them, and a few rarer records.
void addTraffic(Setup setup) {
    Trees const peer, ours;
    (setup == mirrors ? peer : ours).populate();
    LinkPair links;
    std::string input(1, static_cast<char>(setup));
    links.toSecond->tap = [&](auto bytes) { input.append(bytes.begin(), bytes.end()); };
    share(links.first, peer, setup == mirrors);
    share(links.second, ours, setup != mirrors);
    links.settle();
    peer.populate(2);
    links.settle();
    Fuzz::addSeed(input);

    auto const root = peer.slots->zymNboAttrLogSa(links.first.demuxer()->out())->entityId();
    auto const wrapper = bytesOf(std::uint16_t{8}, std::uint16_t{0}, -262);
    Fuzz::addSeed(input + framed({root, -Zym::AttrId::wrapped, wrapper + bytesOf("slot")}) +
                  framed({root, Zym::AttrId::syncMode, bytesOf(2U)}) +
                  framed({root, Zym::AttrId::syncMode, bytesOf(1U)}));
    peer.empty();
    links.settle();
    for (auto const variant : {setup, setup == mirrors ? mirrors : publishesReadOnly}) {
        input[0] = static_cast<char>(variant);
        Fuzz::addSeed(input);
    }
}

void feed(Setup setup, std::span<std::uint8_t const> bytes) {
    Trees const trees;
    trees.populate();
    auto const before = setup == publishesReadOnly ? Dump::of(trees.roots()) : "";

    auto const in = std::make_shared<Pipe>();
    Link link(std::make_unique<PipeTransport>(in, std::make_shared<Pipe>()), Link::Side::second);
    share(link, trees, setup != mirrors, setup == publishesReadOnly ? Zym::Flag::readOnlyProxy : 0);
    link.pump();
    in->bytes.assign(bytes.begin(), bytes.end());
    in->maxRead = 1000;
    for (int round = 0; link.pump(); ++round)
        require(round < 10'000, "the link falls quiet");
    require(!link.wantsToWrite(), "a quiet link does not ask to write");

    if (setup == publishesReadOnly)
        require(Dump::of(trees.roots()) == before, "a read-only peer changes nothing");
    trees.empty(); // Whatever came, the trees and the link are still usable.
    link.pump();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    addTraffic(mirrors);
    addTraffic(publishes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    auto const live = Zym::VFPtrInterface::liveObjects();
    feed(static_cast<Setup>(data[0] % setups), {data + 1, size - 1});
    require(Zym::VFPtrInterface::liveObjects() == live, "no object is left behind");
    return 0;
}
