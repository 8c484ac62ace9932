#pragma once

#include <Zym/NboAttrLog/Out.h>

#include <any>
#include <optional>
#include <vector>

namespace Zym {

class StreamAdapter;

using EntityUriPath = String8;

/// Describes the connection that a flow serves. A link has just one, so nothing reads it.
struct ConnectDesc {
    EntityUriPath local{};
    EntityUriPath remote{};
};

namespace NboAttrLog {

/// What one stream adapter still owes its peer. The flow of each type adds the dirty bits and keys
/// of its attributes; this base has the place at which an interrupted transfer goes on.
class ZYM_API FlowOut : public PtrInterface {
public:
    /// The bits of `zymDataBits()`.
    static constexpr std::uint32_t dirtyKeysOnly = 0x4; ///< Collections are not sent whole.
    static constexpr std::uint32_t blocked = 0x10;      ///< A record waits for an entity id.

    FlowOut(Ptr<Out> const& /*out*/, Ptr<StreamAdapter> const& /*adapter*/,
            ConnectDesc const& /*desc*/, bool /*flag*/, AttributeId /*start*/) noexcept {}

    virtual bool hasDirtyAttributes() const { return !pendingAborts_.empty() || isInterrupted(); }
    /// Whether the announcement of `child` is still to come from this flow.
    virtual bool owesAnnouncementOf(Entity const& /*child*/) const { return false; }

    /// The attribute that the flow is at.
    AttributeId attrId() const noexcept { return attrId_; }
    void attrIdIs(AttributeId id) noexcept { attrId_ = id; }

    std::uint32_t zymDataBits() const noexcept { return dataBits_; }
    void zymDataBitsIs(std::uint32_t bits) noexcept { dataBits_ = bits; }
    bool takesTransfers() const noexcept { return (dataBits_ & dirtyKeysOnly) == 0; }
    bool isBlocked() const noexcept { return (dataBits_ & blocked) != 0; }

    /// The attribute whose transfer was interrupted, or 0. There is at most one.
    AttributeId interruptedAttrId() const noexcept { return interruptedAttrId_; }
    bool isInterrupted() const noexcept { return interruptedAttrId_ != AttrId::none; }
    /// Keeps the key at which the transfer of collection `id` goes on.
    template <class Key>
    void bookmarkIs(AttributeId id, Key key) {
        resumePoint_ = std::move(key);
        interruptedAttrId_ = id;
    }
    /// Keeps the position from which string `id` goes on.
    void valueIterIs(AttributeId id, String8::IteratorConst position) {
        bookmarkIs(id, std::move(position));
    }
    /// Takes out the key or position that attribute `id` left, if it left one.
    template <class Point>
    std::optional<Point> takeResumePoint(AttributeId id) {
        auto* const point =
            interruptedAttrId_ == id ? std::any_cast<Point>(&resumePoint_) : nullptr;
        if (!point)
            return std::nullopt;
        std::optional<Point> taken(std::move(*point));
        dropResumePoint();
        return taken;
    }
    bool hasValueIter(AttributeId id) const noexcept {
        return interruptedAttrId_ == id && resumePoint_.type() == typeid(String8::IteratorConst);
    }
    void dropResumePoint() noexcept {
        resumePoint_.reset();
        interruptedAttrId_ = AttrId::none;
    }

    /// The attributes for which an abort marker is owed.
    std::vector<AttributeId> const& pendingAborts() const noexcept { return pendingAborts_; }
    void pendingAbortIs(AttributeId id) {
        pendingAbortDel(id);
        pendingAborts_.push_back(id);
    }
    void pendingAbortDel(AttributeId id) { std::erase(pendingAborts_, id); }
    /// Gives up the interrupted transfer, if there is one, and owes its abort marker.
    void abortTransfer() {
        if (isInterrupted())
            pendingAbortIs(interruptedAttrId_);
        dropResumePoint();
    }

private:
    friend class Demuxer;

    AttributeId attrId_ = AttrId::none;
    AttributeId interruptedAttrId_ = AttrId::none;
    std::uint32_t dataBits_ = 0;
    std::optional<AttributeId> nextFlushAt_; ///< Unset until the first flush.
    std::any resumePoint_;
    std::vector<AttributeId> pendingAborts_;
};

} // namespace NboAttrLog
} // namespace Zym
