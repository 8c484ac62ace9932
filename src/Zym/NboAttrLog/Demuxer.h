#pragma once

#include <Zym/HashMap.h>
#include <Zym/NboAttrLog/FlowIn.h>
#include <Zym/NboAttrLog/FlowQueue.h>
#include <Zym/NboAttrLog/Releases.h>
#include <Zym/NboAttrLog/Roots.h>
#include <Zym/NboAttrLog/StreamAdapter.h>
#include <Zym/ZymType.h>

#include <exception>
#include <functional>
#include <map>
#include <vector>

namespace Zym {
namespace NboAttrLog {

/// Which end of a link this is. The two ends must differ: each draws ids from its own half.
enum class Side { first, second };

/// A record that could not be applied, or a change that could not be sent. The link goes on.
struct Failure {
    Ptr<Entity> entity; ///< Null for a record that is addressed to the link itself.
    AttributeId attribute;
    String8 reason;
};

/// One end of a link, apart from its transport. It holds the stream adapters by entity id, hands
/// each incoming record to one of them, drains their flows in turn, and agrees with the peer on
/// when an id is no longer in use. Programs use it through `Link`; docs/wire-format.md has the
/// protocol.
class ZYM_API Demuxer : public PtrInterface {
public:
    using Adapter = Entity::ZymNboAttrLogSa;
    using FailureHandler = std::function<void(Failure const&)>;
    using CreationHandler = std::function<void(Ptr<Entity> const&)>;

    /// A failed demultiplexer neither applies nor drains anything, and waits to be closed.
    enum State : std::uint32_t { open = 1, failed = 2, closed = 3 };

    explicit Demuxer(Side side, std::size_t softLimit = Out::defaultSoftLimit,
                     String8 peerName = {});

    Ptr<Out> const& out() const noexcept { return out_; }
    Ptr<In> const& in() const noexcept { return in_; }
    State state() const noexcept { return state_; }
    /// Why it failed; empty if it has not.
    String8 const& error() const noexcept { return error_; }
    void fail(String8 const& reason) noexcept;
    /// Destroys the adapters and flows, and leaves the trees as they are.
    void close() noexcept;

    // See `Link`.
    Ptr<Adapter> publish(Ptr<Entity> const& root, Zym_BitSet bits = {});
    void mirror(Ptr<Entity> const& root, Zym_BitSet bits = {});
    void failureHandlerIs(FailureHandler handler) { onFailure_ = std::move(handler); }
    void creationHandlerIs(CreationHandler handler) { onCreation_ = std::move(handler); }
    std::uint64_t failures() const noexcept { return failures_; }

    /// Applies one record: its header and its payload, without the length.
    void apply(Bytes record);
    /// Writes what is owed until the stream is full, and answers whether anything got done.
    bool drain();
    /// Whether `drain()` has something to try.
    bool hasWork() const noexcept;
    /// How many members the transaction markers have walked so far.
    std::uint64_t membersWalked() const noexcept { return membersWalked_; }

    // What the adapters use.

    /// The id that names `entity` here. One that the peer does not know is made known first, by a
    /// creation record or an announcement; if a record was open then, it is abandoned, and
    /// `AttrLogRecordException` has its writer start again. Raises `EntityIdUnavailableException`
    /// while the entity's tree is not on the link, or the peer has yet to confirm or release it,
    /// and `TooLargeException` if the record that would make it known is beyond the limit.
    EntityId idFor(Entity const& entity);
    /// While it lives, the entities that are made known for a record of `writer` get its access
    /// bits.
    class WriterScope;

    /// Gives `adapter` a flow that owes the attributes from `start` on, unless it has a flow.
    Ptr<FlowOut> createFlowOut(Ptr<StreamAdapter> const& adapter, ConnectDesc const& desc,
                               bool flag, AttributeId start);

    /// These answer null for an id that is not in use.
    Adapter* reactor(EntityId const& id) const noexcept { return reactors_.find(id); }
    Ptr<Adapter> reactorDel(EntityId const& id);
    FlowIn* flowIn(EntityId const& id) const noexcept { return flowIns_.find(id); }
    /// Never null.
    FlowIn* flowInIs(EntityId const& id);
    void flowInDel(EntityId const& id) noexcept;

    /// Raises `ProtocolException` unless the peer may announce `member`, or a new member if that is
    /// null, under `id`.
    void checkAnnouncedId(Entity const* member, EntityId const& id) const;
    /// The entity that holds `id`, if the peer may move it into a collection; null if the id is
    /// free or `member`'s. Raises `ProtocolException` for a root, and for one that has a parent,
    /// unless that parent is in no tree and gives it up (see `mayLeave`).
    Ptr<Entity> orphanUnder(EntityId const& id, Entity const* member) const;
    /// Raises `NameInUseException` if `member` is, or until its release was, bound to another id
    /// than `id`: the peer has deleted it and made another.
    void checkEphemeralEntityDeletion(Entity* member, EntityId const& id, bool) const;
    /// Whether the peer made an entity known under `id` by a record that was refused here, or by a
    /// record for such an entity: whatever refers to it is refused in turn.
    bool isRefused(EntityId id) const noexcept {
        return !refused_.empty() && refused_.contains(id);
    }
    /// What a record makes known, and its type, as the reader of the record reads it, whatever
    /// became of its handling: the entity of a creation record, or the member that a record for
    /// an entity of a known type announces. None for any other record, or one that ends before the
    /// id. The addressee's type comes from this end's tables: its adapter, or its refusal.
    ZymType::Announced madeKnownBy(MsgHeader const& header, Bytes payload) const;

    /// How many numbers have arrived that are no enumerators of their type.
    std::uint64_t unknownEnums() const noexcept { return unknownEnums_; }
    void unknownEnumsInc(unsigned count) noexcept { unknownEnums_ += count; }
    void membersWalkedInc(std::size_t count) noexcept { membersWalked_ += count; }
    /// Tells the program of the exception that is being handled. A `ProtocolException` fails the
    /// link.
    void reportCurrentException(Entity* entity, AttributeId attribute);
    /// Keeps an exception that an observer let out while a record was applied, which another one
    /// then cut short. The program hears of it after that other one.
    void unheardIs(std::exception_ptr exception) noexcept {
        if (!unheard_)
            unheard_ = std::move(exception);
    }

    // The sizes of the tables.
    std::size_t reactors() const noexcept { return reactors_.size(); }
    std::size_t flowOuts() const noexcept { return flowOuts_; }
    std::size_t flowIns() const noexcept { return flowIns_.size(); }

protected:
    ~Demuxer() override;

private:
    friend class Zym::StreamAdapter;
    friend class Zym::EntityStreamAdapter;

    struct Trouble {
        String8 reason;
        bool isDisagreement = false;
    };

    static Trouble describeCurrentException();
    void report(Failure const& failure);

    // Ids: DemuxerIds.cpp
    static Ptr<Entity> ownerOf(Entity const& entity);
    static Ptr<Entity const> topOf(Entity const& entity);
    bool isOwn(EntityId id) const noexcept {
        return id.isOfSecondHalf() == (side_ == Side::second);
    }
    bool holds(StreamAdapter const& adapter) const noexcept;
    bool mayLeave(Entity const& parent, Adapter const& child) const noexcept;
    void assignOwnId(Adapter& adapter);
    void bind(Adapter& adapter, EntityId id);
    Ptr<Adapter> knownAdapterOf(Entity const& entity) const;
    Ptr<Adapter> makeKnown(Entity& entity);
    void announceAhead(Entity& member, Entity& owner);
    Ptr<Adapter> writeCreationRecord(Entity& entity, Zym_BitSet bits);
    bool mayAnnounce(Entity const& entity) const;

    // Trees: DemuxerTrees.cpp
    void checkRoot(Ptr<Entity> const& root) const;
    void displaceNamesake(Entity const& root);
    bool hasMirror(Entity const& twin) const;
    bool bindMirror(Entity const& twin, EntityId id);
    void spreadAccess(Entity const& entity, std::uint32_t access);
    void protect(StreamAdapter& adapter);
    void protectIfInProtectedTree(StreamAdapter& member);

    // Release: DemuxerRelease.cpp
    void beginRelease(Adapter& adapter);
    void applyRelease();
    void applyReleaseAnswer(AttributeId answer);
    void drop(EntityId id);

    // Flows: DemuxerFlows.cpp
    void flowIs(StreamAdapter& adapter, Ptr<FlowOut> flow) noexcept;
    void restartFlow(StreamAdapter& adapter);
    void flush(Ptr<StreamAdapter> const& adapter);

    // Input: DemuxerInput.cpp
    void applyEntityRecord(Adapter& adapter, MsgHeader const& header);
    void refuse(Entity* entity, MsgHeader const& header, Bytes payload);
    void rememberRefusal(MsgHeader const& header, Bytes payload);
    void applyLinkRecord(MsgHeader const& header, Bytes payload);
    Ptr<Entity> applyCreationRecord();

    Side side_;
    State state_ = open;
    std::uint32_t serial_;
    Ptr<In> in_;
    Ptr<Out> out_;
    HashMap<Adapter, EntityId> reactors_;
    HashMap<FlowIn, EntityId> flowIns_;
    /// The peer's ids that are refused, with their types if this end has them. An id leaves when
    /// the peer releases it.
    std::map<EntityId, ZymType const*> refused_;
    std::exception_ptr unheard_;
    Roots roots_;
    Releases releases_{out_};
    FlowQueue queue_;
    std::size_t flowOuts_ = 0;
    StreamAdapter const* writer_ = nullptr;

    std::uint64_t idsDrawn_ = 0;
    std::uint64_t recordsRead_ = 0;
    std::uint64_t membersWalked_ = 0;
    std::uint64_t unknownEnums_ = 0;
    std::uint64_t failures_ = 0;
    String8 error_;
    FailureHandler onFailure_;
    CreationHandler onCreation_;
};

class Demuxer::WriterScope {
public:
    explicit WriterScope(StreamAdapter const& writer) noexcept : demuxer_(writer.streamDemuxer()) {
        if (demuxer_)
            outer_ = std::exchange(demuxer_->writer_, &writer);
    }
    WriterScope(WriterScope const&) = delete;
    WriterScope& operator=(WriterScope const&) = delete;
    ~WriterScope() {
        if (demuxer_)
            demuxer_->writer_ = outer_;
    }

private:
    Ptr<Demuxer> demuxer_;
    StreamAdapter const* outer_ = nullptr;
};

/// Knows the demultiplexers of the process that have not been closed.
class DemuxerManager {
public:
    /// A snapshot.
    std::vector<Ptr<Demuxer>> nboDemuxerIterator() const { return {all_.begin(), all_.end()}; }

private:
    friend class Demuxer;
    std::vector<Demuxer*> all_;
    std::uint32_t made_ = 0;
};

} // namespace NboAttrLog

ZYM_API NboAttrLog::DemuxerManager* globalNboAttrLogDemuxerManager();

} // namespace Zym
