// The life of a demultiplexer, its tables, and its reports to the program.

#include <Zym/NboAttrLog/Demuxer.h>

namespace Zym {

NboAttrLog::DemuxerManager* globalNboAttrLogDemuxerManager() {
    static auto* const manager = new NboAttrLog::DemuxerManager; // Outlives static links.
    return manager;
}

namespace NboAttrLog {

Demuxer::Demuxer(Side side, std::size_t softLimit, String8 peerName)
    : side_(side), serial_(++globalNboAttrLogDemuxerManager()->made_), in_(make<In>(this)),
      out_(make<Out>(in_, softLimit, std::move(peerName))) {
    globalNboAttrLogDemuxerManager()->all_.push_back(this);
}

Demuxer::~Demuxer() { close(); }

void Demuxer::fail(String8 const& reason) noexcept {
    if (state_ != open)
        return;
    state_ = failed;
    error_ = reason;
}

void Demuxer::close() noexcept {
    if (std::exchange(state_, closed) == closed)
        return;
    std::erase(globalNboAttrLogDemuxerManager()->all_, this);
    // Entities may die below. Their adapters must find no link to write to, or to keep them alive.
    in_->demuxer_ = nullptr;
    queue_ = {};
    releases_.clear();
    auto const roots = std::exchange(roots_, {}); // The mirrors die last.
    for (auto adapter = reactors_.begin(); adapter; ++adapter)
        drop(adapter.key());
}

Ptr<Demuxer::Adapter> Demuxer::reactorDel(EntityId const& id) {
    Ptr<Adapter> adapter = reactor(id);
    if (!adapter)
        return nullptr;
    flowInDel(id);
    flowIs(*adapter, nullptr);
    releases_.end(*adapter);
    roots_.remove(*adapter);
    queue_.wakeAll(); // The entity can be made known anew, and the queue lets go of the adapter.
    reactors_.deleteMember(adapter.get());
    return adapter;
}

FlowIn* Demuxer::flowInIs(EntityId const& id) {
    if (auto* const existing = flowIn(id))
        return existing;
    checkRoomForId(flowIns_, id);
    auto const made = make<FlowIn>(id);
    flowIns_.newMember(made);
    return made.get();
}

void Demuxer::flowInDel(EntityId const& id) noexcept {
    if (auto* const existing = flowIn(id))
        flowIns_.deleteMember(existing);
}

Demuxer::Trouble Demuxer::describeCurrentException() {
    try {
        if (auto const current = std::current_exception())
            std::rethrow_exception(current);
    } catch (ProtocolException const& error) {
        return {error.message(), true};
    } catch (Exception const& error) {
        return {error.message()};
    } catch (std::exception const& error) {
        return {error.what()};
    } catch (...) {
    }
    return {"unknown exception"};
}

void Demuxer::reportCurrentException(Entity* entity, AttributeId attribute) {
    auto const [reason, isDisagreement] = describeCurrentException();
    if (isDisagreement)
        return fail(reason);
    report({entity, attribute, reason});
}

void Demuxer::report(Failure const& failure) {
    ++failures_;
    auto const handler = onFailure_; // A copy, which the handler cannot replace.
    if (!handler)
        return;
    // The change may have come from another link, whose adapter is still to hear of it. That one
    // must not take what the handler writes for it.
    Ptr<Adapter> applying;
    if (failure.entity)
        failure.entity->forEachStreamAdapter([&](Adapter& adapter) {
            if (adapter.hasFlag(Flag::entityReactorActive))
                applying = &adapter;
        });
    std::optional<FlagScope> notApplying;
    if (applying)
        notApplying.emplace(*applying, Flag::entityReactorActive, false);
    handler(failure);
}

} // namespace NboAttrLog
} // namespace Zym
