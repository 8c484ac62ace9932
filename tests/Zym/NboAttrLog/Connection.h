#pragma once

// In-memory links, driven as a program's event loop drives them.

#include <support/Dump.h>
#include <support/MemoryPipe.h>
#include <support/Records.h>
#include <support/Test.h>

namespace Support {

namespace Flag = Zym::Flag;
using Zym::NboAttrLog::Failure;
using Zym::NboAttrLog::Link;

/// The soft limit of a buffer that any one record fills.
inline constexpr std::size_t oneRecord = 1;

template <class... E>
std::string dump(Ptr<E> const&... roots) {
    return Dump::of(std::array<Ptr<Zym::Entity>, sizeof...(E)>{roots...});
}

struct Connection : LinkPair {
    explicit Connection(std::size_t softLimit = Zym::NboAttrLog::Out::defaultSoftLimit)
        : LinkPair(softLimit) {
        for (auto* const link : {&first, &second})
            link->failureHandlerIs([this](Failure const& failure) { failures.push_back(failure); });
    }

    /// The first end publishes `original`, and the second has `copy` follow it.
    void share(Ptr<Zym::Entity> const& original, Ptr<Zym::Entity> const& copy) {
        first.publish(original);
        second.mirror(copy);
    }

    /// Pumps each end only while it has input or wants to write. Both must come to rest, open.
    testing::AssertionResult run() {
        auto const serve = [](Link& link, Pipe const& input) {
            bool const isDue = link.isOpen() && (!input.bytes.empty() || link.wantsToWrite());
            if (isDue)
                link.pump();
            return isDue;
        };
        for (int round = 0; round < 10'000; ++round) {
            bool const firstWasDue = serve(first, *toFirst);
            if (serve(second, *toSecond) || firstWasDue)
                continue;
            if (first.isOpen() && second.isOpen())
                return testing::AssertionSuccess();
            return testing::AssertionFailure() << "closed: " << first.error() << second.error();
        }
        return testing::AssertionFailure() << "the link does not come to rest";
    }

    /// Puts a record on the wire to the second end, as if the first had sent it.
    void inject(Record const& record) {
        auto const bytes = framed(record);
        toSecond->bytes.insert(toSecond->bytes.end(), bytes.begin(), bytes.end());
    }

    std::vector<Failure> failures; ///< Of both ends.
};

inline Zym::EntityId idOn(Link& link, Ptr<Zym::Entity> const& entity) {
    return link.demuxer()->idFor(*entity);
}

inline auto adapterOn(Link& link, Ptr<Zym::Entity> const& entity) {
    return Zym::ValidPtr(entity->zymNboAttrLogSa(link.demuxer()->out()));
}

/// A slot configuration, which the first end publishes as `here` and the second mirrors as `there`.
struct SharedSlots : Connection {
    using Connection::Connection;

    testing::AssertionResult connect() {
        share(here, there);
        return run();
    }

    Ptr<Fan::Config> here = Fan::configFactory("slots");
    Ptr<Fan::Config> there = Fan::configFactory("slots");
};

} // namespace Support
