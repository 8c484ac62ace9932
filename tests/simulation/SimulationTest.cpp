// Random changes to all four trees, mirrored under every fault that a connection can have.
//
// ZELMO_FIRST_SEED and ZELMO_SEEDS choose the seeds; a failure prints the one that replays it.
// ZELMO_TRANSPORT=sockets or =pipes runs every link over that transport, to measure one alone.

#include <simulation/Network.h>
#include <support/Dump.h>

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <iostream>

namespace Simulation {
namespace {

using Support::Dump;

enum class Scenario { oneWriter, byTurns, twoPublishers, relay, hub, hubs, star, count };

Scenario scenarioOf(std::uint32_t seed) {
    return static_cast<Scenario>(seed % static_cast<unsigned>(Scenario::count));
}

/// Process 0 has a link to each of the others, but for two hubs: there process 0 and process 1 are
/// linked, and each has two to four peers of its own. Each tree has an owner, which publishes it;
/// the hubs pass it on to the rest. In a star, process 0 publishes every tree to three peers, and
/// the owner of a tree is a peer that writes into its mirror; each connection of a star gives the
/// hub either side of its link.
class World {
public:
    explicit World(std::uint32_t seed) : random_(seed), scenario_(scenarioOf(seed)) {
        bool const longStrings = random_.oneIn(4);
        linkUp();
        while (processes_.size() != links_.size() + 1)
            processes_.emplace_back(random_, longStrings);
        liveWithoutLinks_ = Zym::VFPtrInterface::liveObjects();

        for (std::size_t tree = 0; tree < 4; ++tree)
            processes_[ownerOf(tree)].writes.set(tree);
        for (auto const& process : processes_) {
            bool const publishes = scenario_ == Scenario::star && &process == &processes_[0];
            if (random_.oneIn(process.writes.any() || publishes ? 2 : 8))
                process.trees.populate();
        }

        bool const isProtected = scenario_ != Scenario::byTurns && random_.oneIn(3);
        for (std::size_t link = 0; link < links_.size(); ++link) {
            auto const [first, second] = links_[link];
            // In a star, a writer's own writes go to the hub against the direction of publication.
            bool const isStar = scenario_ == Scenario::star;
            connections_.emplace_back(random_, processes_[first].trees, processes_[second].trees,
                                      isStar ? TreeSet().set() : writtenOn(link, true),
                                      isProtected && !(isStar && writesInMirror(link)), isStar);
            forbidEchoes(link);
        }
    }
    ~World() {
        for (auto& process : processes_)
            process.rest();
    }

    void run() {
        // A writer that mirrors starts once it has its trees: their first state would cross its
        // writes.
        if (scenario_ == Scenario::star) {
            ASSERT_NO_FATAL_FAILURE(settle());
            for (std::size_t link = 0; link < connections_.size(); ++link)
                forbidEchoes(link, true);
        }
        for (unsigned round = 1 + random_.below(3); round != 0; --round) {
            secondWritesIs(scenario_ == Scenario::byTurns && isSettled_ && random_.oneIn(2));
            for (auto& process : processes_)
                process.answersAre(random_.among({0U, 10U, 40U}));
            for (unsigned step = random_.below(75 * processes_.size()); step != 0; --step)
                act();
            ASSERT_NO_FATAL_FAILURE(settle());
            ASSERT_NO_FATAL_FAILURE(expectAgreement());
        }
        expectNothingLeft();
    }

    /// Over pipes, and over sockets.
    std::array<unsigned, 2> closings() const { return closings_; }

private:
    struct Ends {
        std::size_t first, second;
    };

    bool isHub() const {
        return scenario_ == Scenario::hub || scenario_ == Scenario::hubs ||
               scenario_ == Scenario::star;
    }

    /// Whether the link's second end writes a tree that the first end publishes to it.
    bool writesInMirror(std::size_t link) const {
        return scenario_ == Scenario::star && processes_[links_[link].second].writes.any();
    }

    /// Chooses the links, and which processes each has on the side of its first end.
    void linkUp() {
        if (scenario_ == Scenario::hubs) {
            links_.push_back({0, 1});
            for (std::size_t hub = 0; hub < 2; ++hub)
                for (auto peers = 2 + random_.below(3); peers != 0; --peers)
                    links_.push_back({hub, links_.size() + 1});
        } else {
            auto const peers = scenario_ == Scenario::hub || scenario_ == Scenario::star ? 3U
                               : scenario_ == Scenario::relay                            ? 2U
                                                                                         : 1U;
            for (std::size_t peer = 1; peer <= peers; ++peer)
                links_.push_back({0, peer});
        }
        // The links make a tree, in which each link's second end is the first to see a process.
        for (std::size_t link = 0; link < links_.size(); ++link) {
            std::vector<bool> beyond(links_.size() + 1);
            beyond[links_[link].second] = true;
            for (auto const& [first, second] : links_)
                if (beyond[first])
                    beyond[second] = true;
            beyond.flip();
            firstSides_.push_back(std::move(beyond));
        }
    }

    /// The trees whose writer is at one end of the link, or beyond it.
    TreeSet writtenOn(std::size_t link, bool firstSide) const {
        TreeSet trees;
        for (std::size_t process = 0; process < processes_.size(); ++process)
            if (firstSides_[link][process] == firstSide)
                trees |= processes_[process].writes;
        return trees;
    }

    std::size_t ownerOf(std::size_t tree) {
        switch (scenario_) {
        case Scenario::twoPublishers:
            return tree / 2;
        case Scenario::relay:
            return 1;
        case Scenario::hub:
        case Scenario::hubs:
            return random_.below(processes_.size());
        case Scenario::star:
            return 1 + random_.below(processes_.size() - 1);
        default:
            return 0;
        }
    }

    void secondWritesIs(bool secondWrites) {
        if (std::exchange(secondWrites_, secondWrites) != secondWrites)
            std::swap(processes_[0].writes, processes_[1].writes);
    }

    void act() {
        auto const link = random_.below(connections_.size());
        auto& process = processes_[random_.below(processes_.size())];
        if (random_.oneIn(2)) {
            anyWriter().write();
        } else if (random_.oneIn(5)) {
            process.lookAround();
        } else if (random_.oneIn(40) && !secondWrites_ && !writesInMirror(link)) {
            random_.oneIn(2) ? reconnect(link) : connections_[link].end();
        } else if (random_.oneIn(10)) {
            connections_[link].run();
        } else {
            connections_[link].step();
        }
        repair(link);
    }

    Process& anyWriter() {
        auto const tree = random_.below(4);
        return *std::find_if(processes_.begin(), processes_.end(),
                             [&](auto const& process) { return process.writes[tree]; });
    }

    void reconnect(std::size_t link) {
        connections_[link].reconnect();
        forbidEchoes(link);
    }

    /// A connection that has ended in order is made again. One thing may close a link: where a hub
    /// relays a tree, one end sends back the children of a parent whose id it has released, and
    /// at the other end they still have a parent.
    void repair(std::size_t link) {
        auto const& connection = connections_[link];
        if (connection.isOpen())
            return;
        if (!connection.error().empty()) {
            EXPECT_TRUE(isHub()) << connection.error();
            EXPECT_THAT(connection.error().c_str(), testing::HasSubstr("still has a parent"));
            ++closings_[connection.isOverSockets()];
        }
        secondWritesIs(false);
        reconnect(link);
        if (writesInMirror(link))
            resync(link);
    }

    /// At a reconnect the publisher's state wins. A writer that mirrors takes it before it writes
    /// on, as its writes would cross it.
    void resync(std::size_t link) {
        auto& writer = processes_[links_[link].second];
        auto const answers = writer.answers();
        writer.answersAre(0);
        for (int round = 0; connections_[link].run(); ++round)
            ASSERT_LT(round, 100'000) << "the link never falls quiet";
        writer.answersAre(answers);
        forbidEchoes(link, true);
        repair(link);
    }

    /// An end with no writer behind it sends nothing but answers to releases, and releases of its
    /// own. The hub of a star sends a writer its trees first, and would only echo after that.
    void forbidEchoes(std::size_t link, bool treesAreSent = false) {
        for (bool const firstEnd : {true, false}) {
            if (firstEnd && writesInMirror(link) && !treesAreSent)
                continue;
            connections_[link].watch(firstEnd, [this, link, firstEnd](auto const& header) {
                bool const aboutRelease = header.entityId == Zym::NboAttrLog::linkEntityId &&
                                          header.attributeId != Zym::AttrId::creation;
                EXPECT_TRUE(aboutRelease || writtenOn(link, firstEnd).any())
                    << "attribute " << header.attributeId << " was echoed";
            });
        }
    }

    void settle() {
        for (int round = 0;; ++round) {
            ASSERT_LT(round, 100'000) << "the links never fall quiet";
            bool wasDue = false;
            for (std::size_t link = 0; link < connections_.size(); ++link) {
                wasDue |= connections_[link].run();
                repair(link);
            }
            if (!wasDue)
                break;
        }
        isSettled_ = true;
        for (auto& connection : connections_) {
            for (auto* const link : {&connection.first(), &connection.second()}) {
                ASSERT_FALSE(link->pump()) << "a quiet link had work that it did not tell of";
                ASSERT_EQ(link->demuxer()->flowOuts(), 0U);
                ASSERT_EQ(link->demuxer()->flowIns(), 0U);
                ASSERT_FALSE(link->wantsToWrite());
            }
        }
    }

    bool givesOutOfRange() const {
        return std::any_of(processes_.begin(), processes_.end(),
                           [](auto const& process) { return process.givesOutOfRange(); });
    }

    /// Whatever was rightly refused, and what depends on it, may differ.
    void expectAgreement() const {
        auto const hasBeenRefused = [this](Zym::Entity const& entity) {
            return std::any_of(
                connections_.begin(), connections_.end(),
                [&](auto const& connection) { return connection.hasRefused(entity); });
        };
        Dump::Hidden refused;
        if (givesOutOfRange())
            for (auto const& process : processes_)
                Changes::addRefused(process.trees.roots(), hasBeenRefused, refused);
        auto const expected = Dump::of(processes_[0].trees.roots(), refused);
        for (std::size_t peer = 1; peer < processes_.size(); ++peer)
            ASSERT_EQ(expected, Dump::of(processes_[peer].trees.roots(), refused))
                << "process " << peer;
    }

    void expectNothingLeft() {
        secondWritesIs(false);
        for (auto& process : processes_) {
            process.rest();
            for (std::size_t tree = 0; tree < 4; ++tree)
                if (process.writes[tree])
                    process.trees.empty(process.trees.roots()[tree]);
        }
        ASSERT_NO_FATAL_FAILURE(settle());
        // A member that was refused stays where it was made until a new link brings the
        // publisher's state.
        if (givesOutOfRange()) {
            for (std::size_t link = 0; link < connections_.size(); ++link)
                reconnect(link);
            ASSERT_NO_FATAL_FAILURE(settle());
        }
        ASSERT_NO_FATAL_FAILURE(expectAgreement());
        for (auto& connection : connections_) {
            EXPECT_EQ(connection.first().demuxer()->reactors(), 4U);
            EXPECT_EQ(connection.second().demuxer()->reactors(), 4U);
        }
        // Each end has its demultiplexer and two streams, and an adapter and a relay for each root.
        EXPECT_EQ(Zym::VFPtrInterface::liveObjects(),
                  liveWithoutLinks_ + connections_.size() * 2 * (3 + 4 * 2));
    }

    Random random_;
    Scenario scenario_;
    bool secondWrites_ = false;
    bool isSettled_ = false;
    std::array<unsigned, 2> closings_{};
    std::size_t liveWithoutLinks_ = 0;
    std::vector<Ends> links_;
    std::vector<std::vector<bool>> firstSides_;
    std::deque<Process> processes_;
    std::deque<Connection> connections_;
};

std::uint32_t setting(char const* name, std::uint32_t otherwise) {
    char const* const text = std::getenv(name);
    return text ? static_cast<std::uint32_t>(std::stoul(text)) : otherwise;
}

/// Each scenario is a test of its own, so that they run side by side. A seed chooses its scenario.
class Simulation : public testing::TestWithParam<Scenario> {};

TEST_P(Simulation, TreesAgreeOnceTheLinksAreQuiet) {
    auto const first = setting("ZELMO_FIRST_SEED", 0);
    auto const end = first + setting("ZELMO_SEEDS", 1000);
    std::array<unsigned, 2> closings{};
    for (auto seed = first; seed != end && !HasFailure(); ++seed) {
        if (scenarioOf(seed) != GetParam())
            continue;
        SCOPED_TRACE("ZELMO_FIRST_SEED=" + std::to_string(seed));
        World world(seed);
        world.run();
        closings[0] += world.closings()[0];
        closings[1] += world.closings()[1];
    }
    std::cout << "A child that still had a parent closed a link " << closings[0]
              << " times over pipes and " << closings[1] << " times over sockets.\n";
}

std::string nameOf(testing::TestParamInfo<Scenario> const& info) {
    static constexpr char const* names[] = {"oneWriter", "byTurns", "twoPublishers", "relay",
                                            "hub",       "hubs",    "star"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Simulation,
                         testing::Values(Scenario::oneWriter, Scenario::byTurns,
                                         Scenario::twoPublishers, Scenario::relay, Scenario::hub,
                                         Scenario::hubs, Scenario::star),
                         nameOf);

} // namespace
} // namespace Simulation
