#pragma once

#include <simulation/Process.h>
#include <support/MemoryPipe.h>

#include <gtest/gtest.h>

#include <functional>

namespace Simulation {

/// A link between two processes that stalls, cuts its deliveries, and can be dropped and made
/// again. As in a real event loop, an end is pumped only while it has input or wants to write.
class Connection {
public:
    using Link = Zym::NboAttrLog::Link;

    /// The first end publishes some of the four trees, and the second end the others. On a
    /// protected link, only its publisher may write a tree.
    Connection(Random& random, Support::Trees const& first, Support::Trees const& second,
               TreeSet publishedByFirst, bool isProtected)
        : random_(random), first_(first), second_(second), publishedByFirst_(publishedByFirst),
          isProtected_(isProtected) {
        reconnect();
    }

    /// Whatever was in flight is lost.
    void reconnect() {
        links_.reset();
        links_ = std::make_unique<Support::LinkPair>(
            random_.among<std::size_t>({1, 1, 60, 400, 1 << 18}));
        for (auto* const link : {&links_->first, &links_->second})
            link->failureHandlerIs([](auto const& failure) { ADD_FAILURE() << failure.reason; });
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
                share(links_->first, firstRoots[i], links_->second, secondRoots[i]);
            else
                share(links_->second, secondRoots[i], links_->first, firstRoots[i]);
        }
    }

    /// One end gets a turn, under new conditions.
    void step() {
        bool const isFirst = random_.oneIn(2);
        auto& in = isFirst ? *links_->toFirst : *links_->toSecond;
        auto& out = isFirst ? *links_->toSecond : *links_->toFirst;
        in.maxRead = random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
        out.capacity = random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
        serve(isFirst ? links_->first : links_->second, in);
    }

    /// Both ends get a turn without hindrance. Answers whether either had anything to do.
    bool run() {
        for (auto* const pipe : {links_->toFirst.get(), links_->toSecond.get()})
            pipe->maxRead = pipe->capacity = Support::Pipe().capacity;
        bool const firstWasDue = serve(links_->first, *links_->toFirst);
        return serve(links_->second, *links_->toSecond) || firstWasDue;
    }

    bool isOpen() const { return links_->first.isOpen() && links_->second.isOpen(); }
    Zym::String8 error() const { return links_->first.error() + links_->second.error(); }
    Link& first() const { return links_->first; }
    Link& second() const { return links_->second; }

    /// Shows `see` the header of each record that an end writes from now on, until a reconnect.
    void watch(bool firstEnd, std::function<void(Zym::NboAttrLog::MsgHeader const&)> see) const {
        (firstEnd ? links_->toSecond : links_->toFirst)->tap =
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
    static bool serve(Link& link, Support::Pipe const& input) {
        bool const isDue = !input.bytes.empty() || link.wantsToWrite();
        if (!isDue)
            return false;
        bool const moved = link.pump();
        EXPECT_TRUE(moved || !link.wantsToWrite() || !link.demuxer()->out()->pending().empty())
            << "a link that got nothing done has more to do than to send";
        return true;
    }

    Random& random_;
    Support::Trees const& first_;
    Support::Trees const& second_;
    TreeSet publishedByFirst_;
    bool isProtected_;
    std::unique_ptr<Support::LinkPair> links_;
};

} // namespace Simulation
