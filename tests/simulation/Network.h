#pragma once

#include <simulation/Random.h>
#include <support/MemoryPipe.h>
#include <support/Trees.h>

#include <gtest/gtest.h>

#include <functional>

namespace Simulation {

/// A link between two processes that stalls, cuts its deliveries, and can be dropped and made
/// again.
class Connection {
public:
    using Link = Zym::NboAttrLog::Link;

    /// The first end publishes so many of its four trees, and the second end the others.
    Connection(Random& random, Support::Trees const& first, Support::Trees const& second,
               std::size_t publishedByFirst)
        : random_(random), first_(first), second_(second), publishedByFirst_(publishedByFirst) {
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
        for (std::size_t turn = 0; turn < 4; ++turn) {
            auto const i = (turn + offset) % 4;
            if (i < publishedByFirst_) {
                links_->first.publish(firstRoots[i]);
                links_->second.mirror(secondRoots[i]);
            } else {
                links_->second.publish(secondRoots[i]);
                links_->first.mirror(firstRoots[i]);
            }
        }
    }

    /// One end gets a turn, under new conditions.
    void step() {
        bool const isFirst = random_.oneIn(2);
        auto& in = isFirst ? *links_->toFirst : *links_->toSecond;
        auto& out = isFirst ? *links_->toSecond : *links_->toFirst;
        in.maxRead = random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
        out.capacity = random_.below(random_.among<std::size_t>({1, 40, 400, 100'000}));
        (isFirst ? links_->first : links_->second).pump();
    }

    /// Both ends get a turn without hindrance. Answers whether either got anything done.
    bool run() {
        for (auto* const pipe : {links_->toFirst.get(), links_->toSecond.get()})
            pipe->maxRead = pipe->capacity = Support::Pipe().capacity;
        bool const firstMoved = links_->first.pump();
        return links_->second.pump() || firstMoved;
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
    Random& random_;
    Support::Trees const& first_;
    Support::Trees const& second_;
    std::size_t publishedByFirst_;
    std::unique_ptr<Support::LinkPair> links_;
};

} // namespace Simulation
