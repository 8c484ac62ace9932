#pragma once

#include <Zym/Entity.h>
#include <Zym/NboAttrLog/Wire.h>

#include <span>

namespace Zym::MsgChannel {

/// What the input of a channel's adapters has last been seen to do.
enum Mode : unsigned { idle = 0, receiving = 1, synchronised = 3 };

class Constrainer {
public:
    /// Groups the stream adapters of one message channel. Whoever attaches a root may give one, and
    /// the adapters of its children share it.
    class ZYM_API ZymEntry : public PtrInterface {
    public:
        Mode mode() const noexcept { return mode_; }
        void modeIs(Mode mode) noexcept { mode_ = mode; }

    private:
        Mode mode_ = idle;
    };
};

/// Marks the scope in which an announcement of `id` is applied to `owner`. If a member is bound to
/// that id already, what the announcement sets on it is not sent back.
class ZYM_API DeserializingEidAnchor {
public:
    /// Does nothing unless an adapter of `owner` is applying input.
    DeserializingEidAnchor(EntityId const& id, Entity* owner);
    DeserializingEidAnchor(DeserializingEidAnchor const&) = delete;
    DeserializingEidAnchor& operator=(DeserializingEidAnchor const&) = delete;
    ~DeserializingEidAnchor();

    /// Says which of the member's attributes the announcement sets; changes of others are sent.
    void attributesAre(std::span<AttributeId const> ids) noexcept;

private:
    Ptr<Entity::ZymNboAttrLogSa> member_;
};

} // namespace Zym::MsgChannel
