#include <Zym/NboAttrLog/Link.h>
#include <Zym/ScopedValue.h>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace Zym::NboAttrLog {

namespace {

/// The most that one `pump()` reads.
constexpr std::size_t readSize = std::size_t{64} * 1024;

class SocketTransport final : public Transport {
public:
    explicit SocketTransport(int descriptor) noexcept : descriptor_(descriptor) {}

    std::optional<std::size_t> read(Bytes into) override {
        auto const count = ::recv(descriptor_, into.data(), into.size(), MSG_DONTWAIT);
        return count == 0 ? std::nullopt : outcome(count);
    }
    std::optional<std::size_t> write(ConstBytes from) override {
        return outcome(::send(descriptor_, from.data(), from.size(), MSG_DONTWAIT | MSG_NOSIGNAL));
    }

private:
    static std::optional<std::size_t> outcome(ssize_t count) {
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        if (errno == EPIPE || errno == ECONNRESET)
            return std::nullopt;
        throw std::system_error(errno, std::generic_category(), "the socket failed");
    }

    int descriptor_;
};

} // namespace

Transport::~Transport() = default;

Link::Link(int descriptor, Side side)
    : Link(std::make_unique<SocketTransport>(descriptor), side, Out::defaultSoftLimit,
           format("descriptor %d", descriptor)) {}

Link::Link(std::unique_ptr<Transport> transport, Side side, std::size_t softLimit, String8 peerName)
    : transport_(std::move(transport)),
      demuxer_(make<Demuxer>(side, std::max<std::size_t>(softLimit, 1), std::move(peerName))) {}

Link::~Link() { demuxer_->close(); }

void Link::publish(Ptr<Entity> const& root, Zym_BitSet bits) { demuxer_->publish(root, bits); }

void Link::mirror(Ptr<Entity> const& root, Zym_BitSet bits) { demuxer_->mirror(root, bits); }

void Link::close() noexcept {
    // Inside a pump, adapters are at work further up the stack. It closes the link when it ends.
    if (isPumping_)
        demuxer_->fail({});
    else
        demuxer_->close();
}

bool Link::wantsToWrite() const noexcept {
    auto const state = demuxer_->state();
    return state == Demuxer::failed ||
           (state == Demuxer::open &&
            (peerStoppedReading_ || !demuxer_->out()->pending().empty() || demuxer_->hasWork()));
}

bool Link::pump() {
    if (isPumping_ || demuxer_->state() == Demuxer::closed)
        return false;
    bool progress = false;
    {
        ScopedValue const pumping(isPumping_, true);
        progress |= applyRecords(); // Those that an exception from a handler has left.
        progress |= receive();
        progress |= applyRecords();
        progress |= demuxer_->drain();
        progress |= send();
    }
    if (isOpen())
        return progress;
    demuxer_->close();
    return true;
}

/// Runs one operation of the transport, for which an error is the end of the connection too.
template <class Transfer>
std::optional<std::size_t> Link::transfer(Transfer operation) {
    try {
        return operation();
    } catch (std::system_error const& error) {
        demuxer_->fail(error.what());
        return std::nullopt;
    }
}

bool Link::receive() {
    if (!isOpen())
        return false;
    auto const before = received_.size();
    Bytes const room(received_.extend(readSize), readSize);
    received_.truncate(before);
    auto const count = transfer([&] { return transport_->read(room); });
    if (!count || (*count == 0 && peerStoppedReading_)) {
        demuxer_->fail(before == 0 ? "" : "the connection ended in the middle of a record");
        return true;
    }
    received_.extend(*count);
    return *count != 0;
}

bool Link::applyRecords() {
    bool appliedAny = false;
    while (isOpen() && received_.size() >= lengthSize) {
        auto const bytes = received_.bytes();
        std::size_t const length = loadNumber<std::uint32_t>(bytes.data());
        if (length < headerSize || length > maxRecordSize)
            demuxer_->fail(format("broken framing: a record of %zu bytes", length));
        if (!isOpen() || bytes.size() - lengthSize < length)
            break;
        // The bytes stay where they are until the next read.
        received_.consume(lengthSize + length);
        demuxer_->apply(bytes.subspan(lengthSize, length));
        appliedAny = true;
    }
    return appliedAny;
}

bool Link::send() {
    auto& out = *demuxer_->out();
    auto const pending = out.pending();
    if (pending.empty() || !isOpen() || peerStoppedReading_)
        return false;
    auto const count = transfer([&] { return transport_->write(pending); });
    // What the peer sent before it went is still to be read.
    peerStoppedReading_ = !count;
    out.sent(count.value_or(0));
    return count != 0U;
}

} // namespace Zym::NboAttrLog
