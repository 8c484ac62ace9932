// Random changes to all four trees, mirrored under every fault that a connection can have.
//
// ZELMO_FIRST_SEED and ZELMO_SEEDS choose the seeds; a failure prints the one that replays it.

#include <simulation/Changes.h>
#include <simulation/Network.h>
#include <support/Dump.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>

namespace Simulation {
namespace {

using Support::Dump;
using Support::Trees;

enum class Scenario { oneWriter, byTurns, twoPublishers, relay };

class World {
public:
    explicit World(std::uint32_t seed)
        : random_(seed), scenario_(static_cast<Scenario>(seed % 4)),
          longStrings_(random_.oneIn(4)) {
        bool const twoPublishers = scenario_ == Scenario::twoPublishers;
        if (random_.oneIn(2))
            a_.populate();

        connections_.emplace_back(random_, a_, b_, twoPublishers ? 2 : 4);
        if (scenario_ == Scenario::relay)
            connections_.emplace_back(random_, b_, c_, 4);
        for (auto& connection : connections_)
            forbidEchoes(connection);
    }

    void run() {
        for (unsigned round = 1 + random_.below(3); round != 0; --round) {
            bool const secondWrites =
                scenario_ == Scenario::byTurns && isSettled_ && random_.oneIn(2);
            writerIsFirst_ = !secondWrites;
            for (unsigned step = random_.below(150); step != 0; --step)
                act();
            ASSERT_NO_FATAL_FAILURE(settle());
            ASSERT_NO_FATAL_FAILURE(expectAgreement());
        }
        expectNothingLeft();
    }

private:
    void act() {
        auto& connection = connections_[random_.below(connections_.size())];
        if (random_.oneIn(2)) {
            write();
        } else if (random_.oneIn(40) && writerIsFirst_) {
            reconnect(connection);
        } else if (random_.oneIn(20)) {
            connection.run();
        } else {
            connection.step();
        }
        repair(connection);
    }

    void write() {
        auto const roots = (writerIsFirst_ ? a_ : b_).roots();
        if (scenario_ != Scenario::twoPublishers)
            (writerIsFirst_ ? programA_ : programB_).changeOne(roots);
        else if (random_.oneIn(2))
            programA_.changeOne(std::span(roots).first(2));
        else
            programB_.changeOne(
                std::array<Zym::Ptr<Zym::Entity>, 2>{b_.slotStates, b_.controllerStates});
    }

    void reconnect(Connection& connection) {
        connection.reconnect();
        forbidEchoes(connection);
    }

    /// When both ends write, one may revive a parent that the other has let go of, and announce its
    /// children under their old ids. The link then closes, and is made again.
    void repair(Connection& connection) {
        if (connection.isOpen())
            return;
        EXPECT_TRUE(scenario_ == Scenario::twoPublishers || scenario_ == Scenario::byTurns)
            << connection.error();
        EXPECT_THAT(connection.error().c_str(), testing::HasSubstr("announced under"));
        writerIsFirst_ = true;
        reconnect(connection);
    }

    /// An end that makes no changes sends nothing but answers to releases, and releases of its own.
    void forbidEchoes(Connection& connection) {
        if (scenario_ == Scenario::twoPublishers)
            return;
        for (bool const firstEnd : {true, false}) {
            connection.watch(firstEnd, [this, firstEnd](auto const& header) {
                bool const aboutRelease = header.entityId == Zym::NboAttrLog::linkEntityId &&
                                          header.attributeId != Zym::AttrId::creation;
                EXPECT_TRUE(aboutRelease || firstEnd == writerIsFirst_)
                    << "attribute " << header.attributeId << " was echoed";
            });
        }
    }

    void settle() {
        for (int round = 0;; ++round) {
            ASSERT_LT(round, 100'000) << "the links never fall quiet";
            bool moved = false;
            for (auto& connection : connections_) {
                moved |= connection.run();
                repair(connection);
            }
            if (!moved)
                break;
        }
        isSettled_ = true;
        for (auto& connection : connections_) {
            for (auto const* const link : {&connection.first(), &connection.second()}) {
                ASSERT_EQ(link->demuxer()->flowOuts(), 0U);
                ASSERT_EQ(link->demuxer()->flowIns(), 0U);
                ASSERT_FALSE(link->wantsToWrite());
            }
        }
    }

    void expectAgreement() const {
        auto const expected = Dump::of(a_.roots());
        ASSERT_EQ(expected, Dump::of(b_.roots()));
        if (scenario_ == Scenario::relay) {
            ASSERT_EQ(expected, Dump::of(c_.roots()));
        }
    }

    void expectNothingLeft() {
        writerIsFirst_ = true;
        programA_.forget();
        programB_.forget();
        a_.empty();
        ASSERT_NO_FATAL_FAILURE(settle());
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
    bool longStrings_;
    bool writerIsFirst_ = true;
    bool isSettled_ = false;
    Trees a_, b_, c_;
    std::size_t liveWithoutLinks_ = Zym::VFPtrInterface::liveObjects();
    Changes programA_{random_, a_, longStrings_};
    Changes programB_{random_, b_, longStrings_};
    std::deque<Connection> connections_;
};

std::uint32_t setting(char const* name, std::uint32_t otherwise) {
    char const* const text = std::getenv(name);
    return text ? static_cast<std::uint32_t>(std::stoul(text)) : otherwise;
}

TEST(Simulation, TreesAgreeOnceTheLinksAreQuiet) {
    auto const first = setting("ZELMO_FIRST_SEED", 0);
    auto const end = first + setting("ZELMO_SEEDS", 1000);
    for (auto seed = first; seed != end && !HasFailure(); ++seed) {
        SCOPED_TRACE("ZELMO_FIRST_SEED=" + std::to_string(seed));
        World(seed).run();
    }
}

} // namespace
} // namespace Simulation
