// The works between two ends of a Unix socket, both pumped by this thread.

#include "Harness.h"
#include "Keys.h"

#include <Zym/NboAttrLog/Link.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <system_error>

namespace Bench {
namespace {

using namespace Hardware;
using Zym::NboAttrLog::Link;

struct SocketPair {
    SocketPair() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends.data()) != 0)
            throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    SocketPair(SocketPair const&) = delete;
    SocketPair& operator=(SocketPair const&) = delete;
    ~SocketPair() {
        for (int const end : ends)
            close(end);
    }

    std::array<int, 2> ends{};
};

struct Connection {
    Connection(Zym::Ptr<Zym::Entity> const& published, Zym::Ptr<Zym::Entity> const& mirrored) {
        replica.mirror(mirrored);
        source.publish(published);
    }

    /// Answers false if both ends fall idle first.
    template <class Done>
    bool pumpUntil(Done done) {
        while (!done()) {
            bool const sourceMoved = source.pump();
            if (!replica.pump() && !sourceMoved)
                return false;
        }
        return true;
    }
    void settle() {
        pumpUntil([] { return false; });
    }
    /// Publishes so many slots, each with a reference into a tree that is not on the link.
    void addWaitingReferences(unsigned count) {
        if (count == 0)
            return;
        auto const pin = offLink->gpioIs("pin", Gpio::PinId(1), 1);
        for (unsigned number = 0; number < count; ++number)
            waiting->slotConfigIs(slotName(number))->presentGpioStatusIs(pin);
        source.publish(waiting);
    }
    bool hasWaitingReferences(unsigned count) const {
        return source.demuxer()->flowOuts() == count;
    }

    Zym::Ptr<Fan::Config> waiting = Fan::configFactory("waiting");
    Zym::Ptr<ControllerStatus> offLink = Zym::make<ControllerStatus>("elsewhere", nullptr);
    SocketPair sockets;
    Link source{sockets.ends[0], Link::Side::first};
    Link replica{sockets.ends[1], Link::Side::second};
};

/// Makes a batch of changes, then pumps until the replica's observer has heard each. The time is
/// that of one change.
template <class Subject, unsigned batch, unsigned waiting = 0>
void mirrorChanges(State& state) {
    auto const published = Subject::newRoot();
    auto const mirrored = Subject::newRoot();
    auto const entity = Subject::memberOf(*published);
    Connection connection(published, mirrored);
    connection.addWaitingReferences(waiting);
    connection.settle();
    auto const counter = observe<Subject>(Subject::memberOf(*mirrored));

    unsigned changes = 0;
    bool ok = true;
    while (ok && state.KeepRunningBatch(batch)) {
        for (unsigned change = 0; change < batch; ++change)
            Subject::change(*entity, ++changes);
        ok = connection.pumpUntil([&] { return counter->heard == changes; });
    }

    verify(state, ok && Subject::isAtChange(*counter->notifier(), changes), "a change was lost");
    verify(state, connection.hasWaitingReferences(waiting), "the references did not wait");
}
BENCHMARK(mirrorChanges<OfPlain, 1'000>)->Name("mirrorStream/zelmo");
BENCHMARK(mirrorChanges<OfSlotConfig, 1'000>)->Name("mirrorStreamSlotConfig/zelmo");
BENCHMARK(mirrorChanges<OfSlotStatus, 1'000>)->Name("mirrorStreamSlotStatus/zelmo");
BENCHMARK(mirrorChanges<OfControllerConfig, 1'000>)->Name("mirrorStreamControllerConfig/zelmo");
BENCHMARK(mirrorChanges<OfPlain, 1>)->Name("mirrorLatency/zelmo");
BENCHMARK(mirrorChanges<OfPlain, 1, 10'000>)->Name("mirrorLatencyWaiting10k/zelmo");

Zym::Ptr<Fan::Config> populatedConfig(unsigned population) {
    auto config = Fan::configFactory("fans");
    for (unsigned number = 0; number < population; ++number) {
        auto const slot = config->slotConfigIs(slotName(number));
        slot->seepromOffsetIs(number + 1);
        slot->redundantSeepromOffsetIs(number + 2);
        slot->detectionTypeIs(Fan::SlotConfig::dmSeeprom);
        slot->readyIs(true);
    }
    return config;
}

bool agree(Fan::Config const& published, Fan::Config const& mirrored) {
    for (auto const& [name, slot] : published.slotConfig()) {
        auto const copy = mirrored.slotConfig(name);
        if (!copy || !copy->ready() || copy->detectionType() != slot->detectionType() ||
            copy->seepromOffset() != slot->seepromOffset() ||
            copy->redundantSeepromOffset() != slot->redundantSeepromOffset())
            return false;
    }
    return mirrored.slotConfig().size() == published.slotConfig().size();
}

/// Connects, and pumps until a new replica holds all the slots. Checks and tear-down are not timed.
template <unsigned population>
void mirrorSync(State& state) {
    auto const published = populatedConfig(population);
    for (auto _ : state) {
        auto mirrored = Fan::configFactory("fans");
        std::optional<Connection> connection(std::in_place, published, mirrored);
        connection->settle();

        state.PauseTiming();
        bool const ok = agree(*published, *mirrored);
        auto const heapWithLinks = heapBytes();
        connection.reset();
        state.counters["bytesPerSlotAndLink"] = (heapWithLinks - heapBytes()) / population / 2;
        mirrored = nullptr;
        state.ResumeTiming();
        if (!verify(state, ok, "the replica differs"))
            break;
    }
}
BENCHMARK(mirrorSync<1'000>)->Name("mirrorSync/zelmo");
BENCHMARK(mirrorSync<100'000>)->Name("mirrorSync100k/zelmo");

/// A `pump()` that has nothing to do, on a link with so many slots.
template <unsigned population, unsigned waiting = 0>
void idlePump(State& state) {
    auto const published = populatedConfig(population);
    Connection connection(published, Fan::configFactory("fans"));
    connection.addWaitingReferences(waiting);
    connection.settle();

    bool moved = false;
    for (auto _ : state)
        moved |= connection.source.pump();

    verify(state, !moved && connection.source.isOpen(), "the link was not idle");
    verify(state, connection.hasWaitingReferences(waiting), "the references did not wait");
}
BENCHMARK(idlePump<1'000>)->Name("idlePump/zelmo");
BENCHMARK(idlePump<100'000>)->Name("idlePump100k/zelmo")->Iterations(200'000);
BENCHMARK(idlePump<1'000, 10'000>)->Name("idlePumpWaiting10k/zelmo");

/// The records of a peer that plays by no rules, framed by hand.
class Forgery {
public:
    /// Makes a `Fan::Config` root of that name, under the peer's first id.
    void createConfig(std::string_view name) {
        auto const typeNames = text(text("Hardware::Fan::Config"));
        auto const arguments = text(text(name));
        record(Zym::NboAttrLog::linkEntityId, Zym::AttrId::creation, plain,
               byte(1) + typeNames + byte(3) + arguments + byte(4) + text(number(rootId)));
    }
    /// Announces a member of its `supportedFanTray`.
    void announceTray(Zym::Name const& name, std::uint64_t idNumber) {
        record(rootId, Fan::Config::Schema::SupportedFanTray::id, announcement,
               text(name.view()) + number(id(idNumber)));
    }

    std::string bytes;

private:
    static constexpr auto plain = Zym::NboAttrLog::RecordCode::plain;
    static constexpr auto announcement = Zym::NboAttrLog::RecordCode::announcement;
    static constexpr std::uint64_t rootNumber = 1;

    static Zym::EntityId id(std::uint64_t idNumber) {
        return Zym::EntityId::fromNumber(idNumber, false);
    }
    template <class T>
    static std::string number(T value) {
        std::string out;
        for (auto shift = 8 * sizeof value; shift != 0;)
            out += static_cast<char>(static_cast<std::uint64_t>(value) >> (shift -= 8));
        return out;
    }
    static std::string number(Zym::EntityId value) { return number(value.value()); }
    static std::string byte(std::uint8_t value) { return number(value); }
    static std::string text(std::string_view value) {
        return number(static_cast<std::uint32_t>(value.size())) + std::string(value);
    }
    void record(Zym::EntityId to, Zym::AttributeId attribute, std::uint32_t code,
                std::string const& payload) {
        auto const unframed = number(to) + number(static_cast<std::uint32_t>(attribute)) + byte(1) +
                              number(std::uint32_t{0}) + number(code) + byte(0) + payload;
        bytes += number(static_cast<std::uint32_t>(unframed.size())) + unframed;
    }

    Zym::EntityId const rootId = id(rootNumber);
};

/// A peer makes a root by a creation record, and announces so many fan trays under the names given,
/// then the same ones again in more rounds. The time is per announcement; `worstPumpUs` is the
/// longest single `pump()` of the link that takes them.
template <auto names, unsigned rounds>
void peerAnnouncements(State& state) {
    auto const& chosen = names();
    auto const members = static_cast<unsigned>(chosen.size());
    Forgery forgery;
    forgery.createConfig("fans");
    for (unsigned round = 0; round < rounds; ++round)
        for (unsigned member = 0; member < members; ++member)
            forgery.announceTray(chosen[member], member + 2);

    double worstPump = 0;
    bool ok = verify(state, members == trayNames, "too few names");
    for (auto _ : state) {
        auto const mirrored = Fan::configFactory("fans");
        SocketPair sockets;
        Link link{sockets.ends[1], Link::Side::second};
        link.mirror(mirrored);
        std::string_view unsent = forgery.bytes;
        std::array<char, 65536> discarded{};
        for (bool moved = true; ok && (moved || !unsent.empty());) {
            if (auto const sent = write(sockets.ends[0], unsent.data(), unsent.size()); sent > 0)
                unsent.remove_prefix(static_cast<std::size_t>(sent));
            while (read(sockets.ends[0], discarded.data(), discarded.size()) > 0) {
            }
            auto const start = std::chrono::steady_clock::now();
            moved = link.pump();
            std::chrono::duration<double, std::micro> const took =
                std::chrono::steady_clock::now() - start;
            worstPump = std::max(worstPump, took.count());
            ok = link.isOpen();
        }
        ok = verify(state, ok && mirrored->supportedFanTray().size() == members,
                    "the announcements were not all taken");
    }
    state.counters["worstPumpUs"] = worstPump;
    state.SetItemsProcessed(static_cast<std::int64_t>(operations(state) * members * rounds));
}
BENCHMARK(peerAnnouncements<namesInSequence, 1>)->Name("peerAnnounce/zelmo");
BENCHMARK(peerAnnouncements<namesWithLowBitsZero, 1>)->Name("peerAnnounceColliding/zelmo");
BENCHMARK(peerAnnouncements<namesInSequence, 6>)->Name("peerAnnounce6/zelmo");
BENCHMARK(peerAnnouncements<namesWithLowBitsZero, 6>)->Name("peerAnnounce6Colliding/zelmo");

} // namespace
} // namespace Bench
