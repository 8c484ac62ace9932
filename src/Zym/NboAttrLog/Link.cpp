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

std::size_t lengthOfFirst(ByteQueue const& records) noexcept {
    return loadNumber<std::uint32_t>(records.bytes().data());
}

constexpr bool isPossibleLength(std::size_t length) noexcept {
    return length >= headerSize && length <= maxRecordSize;
}

class SocketTransport final : public Transport {
public:
    explicit SocketTransport(int descriptor) noexcept : descriptor_(descriptor) {}

    std::optional<std::size_t> read(Bytes into) override {
        auto const count = ::recv(descriptor_, into.data(), into.size(), MSG_DONTWAIT);
        if (count <= 0 && wasReset_)
            fail(ECONNRESET);
        inputHasEnded_ = count == 0;
        return inputHasEnded_ ? std::nullopt : std::optional(outcome(count));
    }
    std::optional<std::size_t> write(ConstBytes from) override {
        auto const count =
            ::send(descriptor_, from.data(), from.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0 || (errno != EPIPE && errno != ECONNRESET))
            return outcome(count);
        // The socket tells of a reset only once, and what came before it is still to be read,
        // unless all of it has been.
        wasReset_ = errno == ECONNRESET;
        if (wasReset_ && inputHasEnded_)
            fail(ECONNRESET);
        return std::nullopt;
    }

private:
    static std::size_t outcome(ssize_t count) {
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            fail(errno);
        return count < 0 ? 0 : static_cast<std::size_t>(count);
    }
    [[noreturn]] static void fail(int error) {
        throw std::system_error(error, std::generic_category(), "the socket failed");
    }

    int descriptor_;
    bool wasReset_ = false;
    bool inputHasEnded_ = false;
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
        Ptr(demuxer_)->close(); // An observer of what dies with it may destroy the link.
}

bool Link::wantsToWrite() const noexcept {
    auto const state = demuxer_->state();
    if (state != Demuxer::open)
        return state == Demuxer::failed;
    // Once the output has ended, only the peer's end of stream can end the link.
    return hasRecord() || (!outputHasEnded_ && (!demuxer_->out()->pending().empty() ||
                                                (!inputHasEnded_ && demuxer_->hasWork())));
}

bool Link::pump() {
    if (isPumping_ || demuxer_->state() == Demuxer::closed)
        return false;
    bool progress = false;
    {
        ScopedValue const pumping(isPumping_, true);
        // What an earlier pump has left comes first, so the input takes no more than one read.
        if (!hasRecord())
            progress |= receive();
        progress |= applyRecords();
        // After the peer's end of stream, only what is buffered still goes out.
        if (!inputHasEnded_ && !outputHasEnded_)
            progress |= demuxer_->drain();
        progress |= send();
        if (inputHasEnded_ && !hasRecord() &&
            (outputHasEnded_ || demuxer_->out()->pending().empty()))
            demuxer_->fail({});
    }
    if (isOpen())
        return progress;
    close();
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
    if (!isOpen() || inputHasEnded_)
        return false;
    auto const before = received_.size();
    Bytes const room(received_.extend(readSize), readSize);
    received_.truncate(before);
    auto const count = transfer([&] { return transport_->read(room); });
    if (!count) {
        // Whole records that came before the end are still applied.
        if (before != 0)
            demuxer_->fail("the connection ended in the middle of a record");
        inputHasEnded_ = true;
        return true;
    }
    received_.extend(*count);
    return *count != 0;
}

/// Whether the input starts with a whole record, or with a length that no record can have.
bool Link::hasRecord() const noexcept {
    if (received_.size() < lengthSize)
        return false;
    auto const length = lengthOfFirst(received_);
    return !isPossibleLength(length) || received_.size() - lengthSize >= length;
}

bool Link::applyRecords() {
    auto const endOfShare = demuxer_->membersWalked() + maxMembersPerPump;
    bool appliedAny = false;
    for (; isOpen() && hasRecord() && demuxer_->membersWalked() < endOfShare; appliedAny = true) {
        auto const length = lengthOfFirst(received_);
        if (!isPossibleLength(length)) {
            demuxer_->fail(format("broken framing: a record of %zu bytes", length));
            break;
        }
        // The bytes stay where they are until the next read.
        auto const record = received_.bytes().subspan(lengthSize, length);
        received_.consume(lengthSize + length);
        demuxer_->apply(record);
    }
    return appliedAny;
}

bool Link::send() {
    auto& out = *demuxer_->out();
    auto const pending = out.pending();
    if (pending.empty() || !isOpen())
        return false;
    if (!outputHasEnded_) {
        auto const count = transfer([&] { return transport_->write(pending); });
        if (count) {
            out.sent(*count);
            return *count != 0;
        }
        outputHasEnded_ = true;
    }
    // What can no longer be sent is dropped, so that the answers to the peer's releases do not
    // pile up while the rest of its input is read.
    out.sent(pending.size());
    return false;
}

} // namespace Zym::NboAttrLog
