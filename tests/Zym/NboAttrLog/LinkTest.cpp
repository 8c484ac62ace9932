// Links over real sockets. ZELMO_PEER may name a peer program of the other word size.

#include "Peer.h"
#include "Socket.h"
#include <support/MemoryPipe.h>
#include <support/Observer.h>

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using namespace Support;
using Zym::NboAttrLog::Link;

class PeerProcess {
public:
    /// A `sendBuffer` of 0 leaves the socket's own.
    PeerProcess(char const* role, Trees const& trees, int sendBuffer = 0) {
        std::array<int, 2> ends{};
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()),
                  0);
        for (int const end : ends)
            if (sendBuffer != 0)
                setsockopt(end, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        char const* const chosen = std::getenv("ZELMO_PEER");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ends[1], peerSocket);
            execl(LAUNCHER, LAUNCHER, chosen ? chosen : PEER, role, nullptr);
            _exit(127);
        }
        close(ends[1]);
        socket_ = ends[0];
        link.emplace(socket_, Link::Side::second);
        for (auto const& root : trees.roots())
            link->mirror(root);
    }
    ~PeerProcess() {
        if (pid_ != 0)
            kill();
        close(socket_);
    }

    bool runUntil(std::function<bool()> const& done) { return pumpUntil(*link, socket_, done); }
    int socket() const noexcept { return socket_; }
    void kill() {
        ::kill(pid_, SIGKILL);
        waitpid(std::exchange(pid_, 0), nullptr, 0);
    }
    /// Ends the connection in order, and answers the peer's exit status.
    int finish() {
        EXPECT_TRUE(Support::finish(*link, socket_));
        EXPECT_EQ(link->error(), "");
        int status = -1;
        waitpid(std::exchange(pid_, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::optional<Link> link;

private:
    pid_t pid_;
    int socket_;
};

TEST(Processes, EveryAttributeTravelsBothWaysWithoutAnEcho) {
    Trees const trees;
    PeerProcess peer("exchange", trees);
    auto const expected = dumpAfter({1});
    auto const& demuxer = *peer.link->demuxer();
    ASSERT_TRUE(peer.runUntil(
        [&] { return Dump::of(trees.roots()) == expected && demuxer.flowIns() == 0; }));
    ASSERT_TRUE(peer.link->isOpen()) << peer.link->error();
    EXPECT_EQ(demuxer.out()->recordsWritten(), 0U);

    trees.populate(2);
    ASSERT_TRUE(peer.runUntil([&] { return demuxer.flowOuts() == 0; }));
    EXPECT_EQ(peer.link->failures(), 0U);
    EXPECT_EQ(peer.finish(), 0); // The peer checks its trees, and that it echoed nothing.
}

TEST(Processes, APublisherIsKilledInMidTransferAndRestarted) {
    Trees const trees;
    PeerProcess doomed("heavy", trees);
    ASSERT_TRUE(doomed.runUntil([&] {
        auto const tray = trees.slots->supportedFanTray("big1");
        return tray && doomed.link->demuxer()->flowIns() != 0;
    }));
    doomed.kill();
    trees.slots->slotConfigIs("written to a dead peer");
    ASSERT_TRUE(doomed.runUntil([] { return false; }));
    EXPECT_FALSE(doomed.link->isOpen());
    for (auto const& [name, tray] : trees.slots->supportedFanTray())
        EXPECT_THAT(tray->modelName().size(), testing::AnyOf(0U, 6U, 200'000U)) << "half a string";

    Trees const expected;
    expected.populate(1);
    addLongNames(expected, 2);
    auto const dump = Dump::of(expected.roots());
    PeerProcess restarted("restarted", trees);
    ASSERT_TRUE(restarted.runUntil([&] { return Dump::of(trees.roots()) == dump; }));
    EXPECT_TRUE(restarted.link->isOpen()) << restarted.link->error();
}

// One end shuts down its writing side once it has all, and the other answers with deletions, which
// ask it for releases, and a long string over small buffers. Each end is the first in turn.
TEST(Processes, AConnectionEndsInOrderWhicheverEndShutsDownFirst) {
    Trees expected;
    populateForTheEnd(expected);
    auto const synchronised = Dump::of(expected.roots());
    for (bool const thisEndShutsDown : {true, false}) {
        SCOPED_TRACE(thisEndShutsDown ? "this end shuts down" : "the peer shuts down");
        Trees const trees;
        PeerProcess peer(thisEndShutsDown ? "stays" : "ends", trees, 4096);
        auto const answerer = thisEndShutsDown ? nullptr : make<EndAnswerer>(trees);
        if (thisEndShutsDown) {
            ASSERT_TRUE(peer.runUntil([&] {
                return trees.slotStates->slotStatus().size() == endingStatuses + 1 &&
                       peer.link->demuxer()->flowIns() == 0 &&
                       Dump::of(trees.roots()) == synchronised;
            }));
            EXPECT_TRUE(endFirst(*peer.link, peer.socket(), trees));
        } else {
            ASSERT_TRUE(peer.runUntil([] { return false; }));
        }
        EXPECT_EQ(peer.finish(), 0);
        EXPECT_FALSE(peer.link->isOpen());
        EXPECT_EQ(peer.link->failures(), 0U);
        if (thisEndShutsDown) {
            EXPECT_TRUE(hasTheEnd(trees))
                << trees.slotStates->slotStatus("slot")->confirmStr().size();
        }
    }
}

TEST(Link, ChurnAgainstAStalledAndThenARunningPeerStaysBounded) {
    constexpr std::size_t softLimit = 4096;
    auto const published = Fan::configFactory("slots");
    auto const mirrored = Fan::configFactory("slots");
    LinkPair links(softLimit);
    links.toSecond->capacity = softLimit;
    links.first.publish(published);
    links.second.mirror(mirrored);
    ASSERT_TRUE(links.settle());
    auto const live = Zym::VFPtrInterface::liveObjects();

    for (bool const peerRuns : {false, true}) {
        for (unsigned round = 0; round < 20'000; ++round) {
            Zym::Name const name = "slot" + std::to_string(round % 8);
            published->slotConfigDel(name);
            published->slotConfigIs(name)->presentGpoIs(make<Fru::Gpo>("line"));
            links.first.pump();
            if (peerRuns)
                links.second.pump();
            ASSERT_LT(Zym::VFPtrInterface::liveObjects(), live + 1000);
            ASSERT_LT(links.first.demuxer()->out()->pending().size(), 3 * softLimit);
        }
    }
    published->slotConfigDelAll();
    ASSERT_TRUE(links.settle());
    EXPECT_TRUE(mirrored->slotConfig().empty());
    EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), live);
}

TEST(Link, ABadDescriptorClosesItWithAnError) {
    Link link(-1, Link::Side::first);
    EXPECT_TRUE(link.pump());
    EXPECT_FALSE(link.isOpen());
    EXPECT_THAT(link.error().c_str(), testing::HasSubstr("the socket failed"));
    EXPECT_FALSE(link.pump());
}

TEST(Link, AResetIsAnErrorAndAnOrderlyEndIsNot) {
    auto const root = Fan::configFactory("slots");
    for (bool const leavesBytesUnread : {false, true}) {
        std::array<int, 2> ends{};
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends.data()), 0);
        Link link(ends[0], Link::Side::first);
        if (leavesBytesUnread)
            link.publish(root);
        link.pump();
        close(ends[1]);
        EXPECT_TRUE(pumpUntil(link, ends[0], [] { return false; }));
        if (leavesBytesUnread)
            EXPECT_THAT(link.error().c_str(), HasSubstr("reset"));
        else
            EXPECT_EQ(link.error(), "");
        close(ends[0]);
    }
}

TEST(Link, AfterThePeersEndOfStreamItWaitsForRoomWithoutPollingForInput) {
    std::array<int, 2> ends{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends.data()), 0);
    int const small = 4096;
    for (int const end : ends)
        setsockopt(end, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    auto const published = Fan::statusFactory("slots");
    auto const mirrored = Fan::statusFactory("slots");
    Link here(ends[0], Link::Side::first);
    Link there(ends[1], Link::Side::second);
    here.publish(published);
    there.mirror(mirrored);
    published->slotStatusIs("slot1", nullptr);
    while (!mirrored->slotStatus("slot1") || here.wantsToWrite() || there.wantsToWrite())
        here.pump(), there.pump();

    // The peer has nothing to write and shuts down, while a long string waits for room here.
    std::string const text(200'000, 'z');
    published->slotStatus("slot1")->confirmStrIs(text);
    here.pump();
    shutdown(ends[1], SHUT_WR);
    for (int pumps = 0; here.wantsToRead() && pumps < 100; ++pumps)
        here.pump();
    ASSERT_TRUE(here.isOpen());
    EXPECT_FALSE(here.wantsToRead());
    EXPECT_TRUE(here.wantsToWrite());
    pollfd watch{ends[0], eventsOf(here), 0};
    EXPECT_EQ(poll(&watch, 1, 0), 0) << "the loop would not sleep";

    // Once the peer reads, this end writes out the rest and ends; so does the peer, when this end
    // closes its descriptor.
    for (int pumps = 0; here.isOpen() && pumps < 100'000; ++pumps)
        there.pump(), here.pump();
    close(ends[0]);
    EXPECT_TRUE(pumpUntil(there, ends[1], [] { return false; }));
    EXPECT_EQ(here.error(), "");
    EXPECT_EQ(there.error(), "");
    EXPECT_TRUE(mirrored->slotStatus("slot1")->confirmStr() == text);
    close(ends[1]);
}

TEST(Link, TwoEndsOfOneSideAreToldSo) {
    for (auto const& [publishes, error] : {
             std::pair{false,
                       "an entity was announced under the undrawn id 0x3 of this end's half: "
                       "the two ends may have the same side"},
             std::pair{true, "an entity was announced under another one's id 0x3 of this end's "
                             "half: the two ends may have the same side"},
         }) {
        SCOPED_TRACE(error);
        auto const toFirst = std::make_shared<Pipe>();
        auto const toSecond = std::make_shared<Pipe>();
        Link first(std::make_unique<PipeTransport>(toFirst, toSecond), Link::Side::first);
        Link alsoFirst(std::make_unique<PipeTransport>(toSecond, toFirst), Link::Side::first);
        first.publish(Fan::configFactory("slots"));
        if (publishes)
            alsoFirst.publish(Fan::configFactory("mine"));
        else
            alsoFirst.mirror(Fan::configFactory("slots"));
        while (first.pump() || alsoFirst.pump()) {
        }
        EXPECT_EQ(alsoFirst.error(), error);
    }
}

TEST(Link, AnObserverOfWhatDiesAsItClosesMayDestroyIt) {
    auto link = std::make_unique<Link>(-1, Link::Side::second);
    auto root = Fan::configFactory("slots");
    root->slotConfigIs("slot");
    auto const destroyer = onSlotConfig(root, [&](auto const&) { link.reset(); });
    link->mirror(std::exchange(root, nullptr));
    link->close();
    EXPECT_FALSE(link);
}

// Here what dies is a root that the peer published and that nobody mirrored: the link alone holds
// it, and it dies while the link drops its adapters one by one.
TEST(Link, AnObserverOfWhatOnlyTheLinkHoldsMayDestroyItAsItCloses) {
    auto const toFirst = std::make_shared<Pipe>();
    auto const toSecond = std::make_shared<Pipe>();
    Link first(std::make_unique<PipeTransport>(toFirst, toSecond), Link::Side::first);
    auto second = std::make_unique<Link>(std::make_unique<PipeTransport>(toSecond, toFirst),
                                         Link::Side::second);
    std::vector<Ptr<Fan::Config>> published;
    for (auto const& name : {"a", "b", "c", "d"}) {
        published.push_back(Fan::configFactory(name));
        published.back()->slotConfigIs("slot");
        first.publish(published.back());
    }

    bool isArmed = false;
    std::vector<Ptr<Fan::Config::Notifiee>> destroyers;
    second->creationHandlerIs([&](Ptr<Zym::Entity> const& entity) {
        destroyers.push_back(onSlotConfig(Zym::narrow<Fan::Config>(entity), [&](auto const&) {
            if (isArmed)
                second.reset();
        }));
    });
    while (first.pump() || second->pump()) {
    }
    ASSERT_EQ(destroyers.size(), 4U);
    isArmed = true;
    second->close();
    EXPECT_FALSE(second);
}

} // namespace
