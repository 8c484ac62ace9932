#pragma once

#include <Zym/NboAttrLog/Link.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

namespace Support {

/// One direction of an in-memory connection. Tests stall it, cut its deliveries and end it.
struct Pipe {
    std::deque<std::uint8_t> bytes;
    std::size_t capacity = std::numeric_limits<std::size_t>::max(); ///< Writes stop here.
    std::size_t maxRead = std::numeric_limits<std::size_t>::max();  ///< For each read.
    bool ended = false; ///< Writes fail, and so do reads once `bytes` is empty.
    std::function<void(Zym::NboAttrLog::ConstBytes)> tap; ///< Sees all that is written.
};

class PipeTransport final : public Zym::NboAttrLog::Transport {
public:
    PipeTransport(std::shared_ptr<Pipe> in, std::shared_ptr<Pipe> out)
        : in_(std::move(in)), out_(std::move(out)) {}

    std::optional<std::size_t> read(Zym::NboAttrLog::Bytes into) override {
        if (in_->ended && in_->bytes.empty())
            return std::nullopt;
        auto const count = std::min({into.size(), in_->bytes.size(), in_->maxRead});
        auto const end = in_->bytes.begin() + static_cast<std::ptrdiff_t>(count);
        std::copy(in_->bytes.begin(), end, into.data());
        in_->bytes.erase(in_->bytes.begin(), end);
        return count;
    }

    std::optional<std::size_t> write(Zym::NboAttrLog::ConstBytes from) override {
        if (out_->ended)
            return std::nullopt;
        auto const room = out_->capacity - std::min(out_->capacity, out_->bytes.size());
        auto const count = std::min(from.size(), room);
        out_->bytes.insert(out_->bytes.end(), from.data(), from.data() + count);
        if (out_->tap)
            out_->tap(from.first(count));
        return count;
    }

private:
    std::shared_ptr<Pipe> in_;
    std::shared_ptr<Pipe> out_;
};

/// Both ends of an in-memory link. A soft limit of 1 gives a buffer that holds one record.
struct LinkPair {
    using Link = Zym::NboAttrLog::Link;

    explicit LinkPair(std::size_t softLimit = Zym::NboAttrLog::Out::defaultSoftLimit)
        : first(std::make_unique<PipeTransport>(toFirst, toSecond), Link::Side::first, softLimit),
          second(std::make_unique<PipeTransport>(toSecond, toFirst), Link::Side::second,
                 softLimit) {}

    /// Pumps until neither end gets anything done. False if that does not come to pass.
    bool settle() {
        for (int round = 0; round < 1'000'000; ++round) {
            bool const firstMoved = first.pump();
            if (!second.pump() && !firstMoved)
                return true;
        }
        return false;
    }

    std::shared_ptr<Pipe> toFirst = std::make_shared<Pipe>();
    std::shared_ptr<Pipe> toSecond = std::make_shared<Pipe>();
    Link first;
    Link second;
};

} // namespace Support
