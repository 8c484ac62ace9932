#pragma once

#include <Zym/NboAttrLog/Demuxer.h>

#include <memory>
#include <optional>

namespace Zym::NboAttrLog {

/// The byte stream under a link. Neither operation blocks: each answers how many bytes it moved,
/// which may be 0, or nothing once the connection has ended. An error is a `std::system_error`.
class ZYM_API Transport {
public:
    virtual ~Transport();
    virtual std::optional<std::size_t> read(Bytes into) = 0;
    virtual std::optional<std::size_t> write(ConstBytes from) = 0;
};

/// One end of a connection over which entity trees are mirrored. It has no thread and no event
/// loop: the program polls the descriptor, for input while `wantsToRead()` and for output while
/// `wantsToWrite()`, and calls `pump()`.
///
/// Either end may change a tree, but writes that cross on the wire are not reconciled, and an
/// entity's first state counts as a write. The peer's bytes are not trusted, but the peer is not
/// authenticated either. docs/links.md has more.
class ZYM_API Link {
public:
    using Side = NboAttrLog::Side;

    /// `descriptor` is a non-blocking stream socket, and stays the caller's.
    Link(int descriptor, Side side);
    /// At about `softLimit` buffered bytes, changes are owed instead of written.
    Link(std::unique_ptr<Transport> transport, Side side,
         std::size_t softLimit = Out::defaultSoftLimit, String8 peerName = "peer");
    Link(Link const&) = delete;
    Link& operator=(Link const&) = delete;
    /// Closes the link. It must not be destroyed from inside its own `pump()`.
    ~Link();

    /// Sends `root` and all below it, now and whenever it changes. The link does not keep it alive:
    /// once the program lets go of it, it is withdrawn. Raises `NameInUseException` while another
    /// root of the same type, name and key is published here, and `EntityIdUnavailableException`
    /// while the peer has yet to answer the release of this root from an earlier publication.
    ///
    /// `bits` go to the whole tree, also to what is on the link already: `Flag::readOnlyProxy`
    /// refuses the peer's changes, and `Flag::readOnly` refuses to send this end's, beyond what the
    /// first state, which is read as it is sent, happens to carry.
    void publish(Ptr<Entity> const& root, Zym_BitSet bits = {});
    /// Says that the peer's root of the same type, name and key is `root`, which takes on the
    /// peer's settings and state when it arrives. If it has arrived already, this does nothing, so
    /// call it before `pump()`. The link holds `root` until it closes.
    void mirror(Ptr<Entity> const& root, Zym_BitSet bits = {});

    /// Reads, applies, drains flows and writes, a bounded amount of each, and never blocks. Answers
    /// whether it got anything done. Sleep in `poll` only after it has answered false: what it has
    /// left over may need neither input nor room.
    bool pump();
    /// Whether `pump()` has work without new input: bytes to send, a flow to try, or a record that
    /// is still to be applied. Any change to any tree can make it true, so ask before each poll.
    bool wantsToWrite() const noexcept;
    /// Whether `pump()` still reads. It is false once the peer's end of stream has been read, while
    /// the link writes out what it has buffered: a socket at its end of stream is always readable,
    /// so polling it for input then would never sleep.
    bool wantsToRead() const noexcept { return isOpen() && !inputHasEnded_; }

    /// A link closes by itself when the peer does, and when the two ends no longer agree.
    bool isOpen() const noexcept { return demuxer_->state() == Demuxer::open; }
    /// Why it closed by itself; empty after an orderly end, which a connection reset is not. It
    /// ends in order only at the peer's end of stream, once it has written out what it had
    /// buffered then; docs/links.md has the whole recipe.
    String8 const& error() const noexcept { return demuxer_->error(); }
    /// Leaves the trees as they are. What has not been sent yet is lost.
    void close() noexcept;

    /// Hears of each record that could not be applied and each change that could not be sent. What
    /// it throws leaves `pump()` or the mutator; but if a flow was being drained, the link closes.
    void failureHandlerIs(Demuxer::FailureHandler handler) {
        demuxer_->failureHandlerIs(std::move(handler));
    }
    /// How many such failures there have been.
    std::uint64_t failures() const noexcept { return demuxer_->failures(); }
    /// Hears of each entity that a creation record makes: a root that `mirror` did not name, or a
    /// referenced entity without a parent. Its state follows. What it throws leaves `pump()`.
    void creationHandlerIs(Demuxer::CreationHandler handler) {
        demuxer_->creationHandlerIs(std::move(handler));
    }

    Ptr<Demuxer> const& demuxer() const noexcept { return demuxer_; }

private:
    template <class Transfer>
    std::optional<std::size_t> transfer(Transfer operation);
    bool receive();
    bool hasRecord() const noexcept;
    bool applyRecords();
    bool send();

    std::unique_ptr<Transport> transport_;
    Ptr<Demuxer> demuxer_;
    ByteQueue received_;
    bool isPumping_ = false;
    bool inputHasEnded_ = false;  ///< The peer's end of stream has been read.
    bool outputHasEnded_ = false; ///< This end's writing side, or the peer's reading one, is shut.
};

} // namespace Zym::NboAttrLog
