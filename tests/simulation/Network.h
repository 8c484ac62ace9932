#pragma once

#include <simulation/Process.h>
#include <support/MemoryPipe.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <system_error>

namespace Simulation {

/// A link between two processes that stalls, cuts its deliveries, and can be dropped and made
/// again, or ended as a program should end it. It runs over in-memory pipes, or over a pair of
/// non-blocking sockets with small buffers. As in a real event loop, an end is pumped only while
/// it has input or wants to write.
class Connection {
public:
    using Link = Zym::NboAttrLog::Link;

    /// The first end publishes some of the four trees, and the second end the others. On a
    /// protected link, only its publisher may write a tree. With `mixedSides`, each connection
    /// gives the first end either side of the link.
    Connection(Random& random, Support::Trees const& first, Support::Trees const& second,
               TreeSet publishedByFirst, bool isProtected, bool mixedSides = false)
        : random_(random), first_(first), second_(second), publishedByFirst_(publishedByFirst),
          isProtected_(isProtected), mixedSides_(mixedSides) {
        reconnect();
    }
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;
    ~Connection() { disconnect(); }

    /// Whatever was in flight is lost.
    void reconnect() {
        disconnect();
        sides_ = {Link::Side::first, Link::Side::second};
        if (mixedSides_ && random_.oneIn(2))
            std::swap(sides_[0], sides_[1]);
        // The draw is made either way, so that forcing a transport leaves the other draws alone.
        bool const overSockets = random_.oneIn(3);
        static char const* const forced = std::getenv("ZELMO_TRANSPORT");
        if (forced ? std::string_view(forced) == "sockets" : overSockets)
            connectSockets();
        else
            connectPipes();
        for (auto& end : ends_)
            end.link->failureHandlerIs([](auto const& failure) {
                if (!Changes::isRefusal(failure.reason))
                    ADD_FAILURE() << failure.reason;
            });
        auto const firstRoots = first_.roots();
        auto const secondRoots = second_.roots();
        auto const offset = random_.below(4);
        auto const share = [this](Link& from, auto const& original, Link& to, auto const& copy) {
            from.publish(original, isProtected_ ? Zym::Flag::readOnlyProxy : 0);
            to.mirror(copy, isProtected_ ? Zym::Flag::readOnly : 0);
        };
        for (std::size_t turn = 0; turn < 4; ++turn) {
            auto const i = (turn + offset) % 4;
            if (publishedByFirst_[i])
                share(first(), firstRoots[i], second(), secondRoots[i]);
            else
                share(second(), secondRoots[i], first(), firstRoots[i]);
        }
    }

    /// Ends the connection as a program should: an end that ends it sends what it has, shuts down
    /// its writing side and reads to the peer's end of stream; the other end does so once its
    /// link has seen the end of stream. One end or both may begin, while changes are under way.
    void end() {
        if (isEnding())
            return;
        auto const which = random_.below(3);
        for (std::size_t end = 0; end < 2; ++end)
            if (which == 2 || which == end)
                ends_[end].phase = Phase::sending;
        for (std::size_t end = 0; end < 2; ++end)
            proceed(end);
    }

    /// One end gets a turn, under new conditions.
    void step() {
        auto const end = random_.below(2);
        if (isOverPipes()) {
            ends_[end].in->maxRead =
                random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
            ends_[1 - end].in->capacity =
                random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
        }
        serve(end);
    }

    /// Both ends get a turn without hindrance. Answers whether either had anything to do.
    bool run() {
        if (isOverPipes())
            for (auto& end : ends_)
                end.in->maxRead = end.in->capacity = Support::Pipe().capacity;
        bool const firstWasDue = serve(0);
        return serve(1) || firstWasDue;
    }

    /// False once a link has closed with an error, or the connection has ended in order.
    bool isOpen() const {
        return error().empty() &&
               (isEnding() ? ends_[0].phase != Phase::done || ends_[1].phase != Phase::done
                           : first().isOpen() && second().isOpen());
    }
    Zym::String8 error() const { return first().error() + second().error(); }
    Link& first() const { return *ends_[0].link; }
    Link& second() const { return *ends_[1].link; }
    bool isOverSockets() const { return !isOverPipes(); }
    /// Whether an end has refused `entity`, which the other end made known to it.
    bool hasRefused(Zym::Entity const& entity) const {
        for (std::size_t end = 0; end < 2; ++end) {
            auto const adapter = entity.zymNboAttrLogSa(ends_[end].link->demuxer()->out());
            if (adapter && ends_[1 - end].link->demuxer()->isRefused(adapter->entityId()))
                return true;
        }
        return false;
    }

    /// Shows `see` the header of each record that an end writes from now on, until a reconnect.
    /// Over sockets, the link writes to the socket itself, and this sees nothing.
    void watch(bool firstEnd, std::function<void(Zym::NboAttrLog::MsgHeader const&)> see) const {
        if (!isOverPipes())
            return;
        ends_[firstEnd ? 1 : 0].in->tap =
            [see, seen = std::vector<std::uint8_t>()](Zym::NboAttrLog::ConstBytes bytes) mutable {
                using namespace Zym::NboAttrLog;
                seen.insert(seen.end(), bytes.begin(), bytes.end());
                while (seen.size() >= lengthSize) {
                    auto const size = lengthSize + loadNumber<std::uint32_t>(seen.data());
                    if (seen.size() < size)
                        break;
                    see(loadHeader(&seen[lengthSize]));
                    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(size));
                }
            };
    }

private:
    /// How far an end has come in ending the connection.
    enum class Phase {
        running, ///< It has not begun, and will when its link sees the peer's end of stream.
        sending, ///< It waits until its link has nothing more to write.
        shut,    ///< Its writing side is shut down, and it reads to the end.
        done,    ///< Its link has closed, and so has its side of the connection.
    };

    struct End {
        std::unique_ptr<Link> link;
        std::shared_ptr<Support::Pipe> in; ///< Over pipes, what it reads.
        int socket = -1;                   ///< Over sockets, its descriptor.
        Phase phase = Phase::running;
    };

    bool isOverPipes() const { return ends_[0].in != nullptr; }
    bool isEnding() const {
        return ends_[0].phase != Phase::running || ends_[1].phase != Phase::running;
    }

    void connectPipes() {
        auto const softLimit = random_.among<std::size_t>({1, 1, 60, 400, 1 << 18});
        for (auto& end : ends_)
            end.in = std::make_shared<Support::Pipe>();
        for (std::size_t end = 0; end < 2; ++end)
            ends_[end].link = std::make_unique<Link>(
                std::make_unique<Support::PipeTransport>(ends_[end].in, ends_[1 - end].in),
                sides_[end], softLimit);
    }

    void connectSockets() {
        int sockets[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0)
            throw std::system_error(errno, std::generic_category(), "socketpair");
        for (int const socket : sockets)
            for (int const option : {SO_SNDBUF, SO_RCVBUF}) {
                int const size = static_cast<int>(1 + random_.below(1U << random_.below(17)));
                ::setsockopt(socket, SOL_SOCKET, option, &size, sizeof size);
            }
        ends_[0].socket = sockets[0];
        ends_[1].socket = sockets[1];
        ends_[0].link = std::make_unique<Link>(sockets[0], sides_[0]);
        ends_[1].link = std::make_unique<Link>(sockets[1], sides_[1]);
    }

    void disconnect() {
        for (auto& end : ends_) {
            end.link.reset();
            end.in.reset();
            if (end.socket >= 0)
                ::close(std::exchange(end.socket, -1));
            end.phase = Phase::running;
        }
    }

    /// Whether the end has input, or at least an end of stream to read.
    bool isReadable(End const& end) const {
        if (end.in)
            return !end.in->bytes.empty() || end.in->ended;
        pollfd watch{end.socket, POLLIN, 0};
        return ::poll(&watch, 1, 0) > 0;
    }

    /// Whether all that the peer sent has been read, up to its end of stream.
    bool hasReadAll(End const& end) const {
        if (end.in)
            return end.in->bytes.empty() && end.in->ended;
        char byte = 0;
        return ::recv(end.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    bool serve(std::size_t which) {
        auto& end = ends_[which];
        auto& link = *end.link;
        bool const isDue =
            link.isOpen() && ((link.wantsToRead() && isReadable(end)) || link.wantsToWrite());
        if (isDue) {
            bool const moved = link.pump();
            EXPECT_TRUE(moved || !link.wantsToWrite() || !link.demuxer()->out()->pending().empty())
                << "a link that got nothing done has more to do than to send";
        }
        proceed(which);
        return isDue;
    }

    /// Takes the steps of an ending that are due at this end.
    void proceed(std::size_t which) {
        auto& end = ends_[which];
        auto& link = *end.link;
        if (end.phase == Phase::sending && link.isOpen() && !link.wantsToWrite()) {
            shutDownWriting(end, which);
            end.phase = Phase::shut;
        }
        if (end.phase == Phase::done || link.isOpen() || !link.error().empty())
            return;
        // The link has ended in order, which it may do only once the peer has, too.
        EXPECT_TRUE(hasReadAll(end))
            << "end " << which << " stopped before the peer's end of stream";
        if (end.phase != Phase::shut)
            shutDownWriting(end, which);
        end.phase = Phase::done;
    }

    void shutDownWriting(End& end, std::size_t which) {
        if (end.in)
            ends_[1 - which].in->ended = true;
        else
            ::shutdown(end.socket, SHUT_WR);
    }

    Random& random_;
    Support::Trees const& first_;
    Support::Trees const& second_;
    TreeSet publishedByFirst_;
    bool isProtected_;
    bool mixedSides_;
    std::array<Link::Side, 2> sides_{};
    std::array<End, 2> ends_;
};

} // namespace Simulation
