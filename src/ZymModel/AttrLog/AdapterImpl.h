#pragma once

// The operations of a type's stream adapter and flow, each a fold over the type's table.

#include <ZymModel/AttrLog/Adapter.h>
#include <ZymModel/AttrLog/ChildInput.h>
#include <ZymModel/AttrLog/Flush.h>
#include <ZymModel/AttrLog/Input.h>
#include <ZymModel/AttrLog/Transaction.h>

namespace Zym::AttrLog {

template <class E>
inline constexpr auto ownCollections = select(Model::OwnAttributes<E>(), Model::isCollection);
template <class E>
inline constexpr auto ownChildCollections = select(Model::OwnAttributes<E>(), Model::isOwning);
template <class E>
inline constexpr auto everyLogged = select(Model::EveryAttribute<E>(), Model::isNotifying);

/// Calls `visit` with the collection of `E` whose deletions travel under `id`, if there is one.
template <class E, class Visit>
bool visitByDeletionId(AttributeId id, Visit visit) {
    return anyOf(select(Model::EveryAttribute<E>(), Model::isCollection),
                 [&]<class A>(A attribute) { return id == -A::id && (visit(attribute), true); });
}

template <class E, class Base>
Flow<E, Base>::Flow(Ptr<Out> const& out, Ptr<Sa> const& adapter, ConnectDesc const& desc, bool flag,
                    AttributeId start)
    : Base(out, adapter, desc, flag, start) {
    static_assert(Logged<E>::size < 32, "a flow has one word for the attributes of a type");
    forEach(Logged<E>(), [&]<class A>(A) {
        bool const owed = static_cast<std::uint32_t>(start) <= std::uint32_t{A::id};
        bits().bitIs(bitOf<A>,
                     Model::AnyCollection<A> ? !owed : owed && !A::has(Model::Trait::startsClean));
    });
}

template <class E, class Base>
bool Flow<E, Base>::hasDirtyAttributes() const {
    return Base::hasDirtyAttributes() || anyOf(Logged<E>(), [this]<class A>(A) {
               bool const bit = (word_ & bitOf<A>) != 0;
               if constexpr (Model::AnyCollection<A>)
                   return !bit || !this->template dirtyKeys<A>().empty();
               else
                   return bit;
           });
}

template <class E, class Base>
bool Flow<E, Base>::owesAnnouncementOf(Entity const& child) const {
    return Base::owesAnnouncementOf(child) || anyOf(ownChildCollections<E>, [&]<class A>(A) {
               auto const* const member = dynamic_cast<typename A::Member const*>(&child);
               return member && child.parentAttrId() == A::id &&
                      ((word_ & bitOf<A>) == 0 ||
                       this->template dirtyKeys<A>().find(member->fwkKey()));
           });
}

template <class E>
void Adapter<E>::attach(Ptr<E> const& entity) {
    using Self = typename E::ZymNboAttrLogSa;
    PtrInterface::ConstructionHold const hold(*this);
    if (this->hasFlag(Flag::weakReference))
        this->isWeakReferenceIs(true);
    this->adopt(
        Self::ZymNboAttrLogSaAdapter_::ZymNboAttrLogSaAdapter_Is(entity, static_cast<Self*>(this)));
    bracketCollections();
}

template <class E>
Ptr<NboAttrLog::FlowOut> Adapter<E>::flowOutIs(Ptr<Out> const& out, ConnectDesc const& desc,
                                               bool flag, AttributeId start) {
    return make<typename E::ZymNboAttrLogSa::FlowOut>(out, this, desc, flag, start);
}

template <class E>
AttributeId Adapter<E>::handleAttrFlowOut(AttributeId start) {
    constexpr auto const& steps = flushSteps<E>;
    Sa::HandlingScheduledFlowOutAnchor const inFlush(*this);
    beginFlush(*this);
    if constexpr (steps.empty()) {
        return AdapterBase<E>::handleAttrFlowOut(start);
    } else {
        if (start < steps.front().id) {
            if (auto const next = AdapterBase<E>::handleAttrFlowOut(start))
                return next;
            start = steps.front().id;
            if (this->flowOut() && !this->continueFlowOut())
                return start;
        }
        return flushFrom(*this, steps, start);
    }
}

template <class E>
void Adapter<E>::zymInstantiateSerialize() {
    AdapterBase<E>::zymInstantiateSerialize();
    forEach(ownChildCollections<E>, [this]<class A>(A) { writeCollection<A>(*this); });
}

template <class E>
void Adapter<E>::doSerializeOrphan() {
    auto const entity = this->notifier();
    if (!entity || !this->nboAttrLogOut())
        return;
    writeCreationRecord(*this, *entity);
    this->doThis();
}

template <class E>
void Adapter<E>::doNotification(AttributeId id, void* key) {
    auto const dispatch = [&]<class A>(A) {
        if constexpr (Model::AnyCollection<A>)
            callReactor<A>(*this, typename A::Key(*static_cast<typename A::Key const*>(key)));
        else if constexpr (A::kind != Model::Kind::setting)
            callReactor<A>(*this);
    };
    if (!visitById(everyLogged<E>, id, dispatch))
        visitByDeletionId<E>(id, dispatch);
}

template <class E>
void Adapter<E>::doRemountSelf(Ptr<Out> const& out) {
    AdapterBase<E>::doRemountSelf(out);
    auto const entity = this->notifier();
    if (!entity)
        return;
    forEach(Logged<E>(), [&]<class A>(A) {
        if constexpr (A::has(Model::Trait::startsClean)) // No announcement carries it this time.
            dirtyIs<A>(*this, true);
        if constexpr (Model::OwningCollection<A>)
            for (auto const& [key, child] : A::of(*entity))
                remountChild<A>(*this, Model::lookUp(A::read(*entity), key));
    });
}

template <class E>
void Adapter<E>::syncModeIs(StreamAdapter::SyncMode mode) {
    AdapterBase<E>::syncModeIs(mode);
    bracketCollections();
}

template <class E>
void Adapter<E>::bracketCollections() {
    auto const* const demuxer = this->streamDemuxer();
    if (!demuxer || demuxer->state() != NboAttrLog::Demuxer::open ||
        !this->hasFlag(Flag::entityReactorActive))
        return;
    auto const type = this->syncMode() == StreamAdapter::synchronising
                          ? StreamAdapter::transactionBegin
                          : StreamAdapter::transactionEnd;
    for (auto const id : Model::idsOf(ownCollections<E>))
        Adapter::handleAttrTransaction(id, type, 0);
}

template <class E>
void Adapter<E>::takeArgumentsOf(Entity const& twin) {
    [[maybe_unused]] auto const& theirs = dynamic_cast<E const&>(twin);
    auto const ours = this->notifier();
    forEach(select(Model::OwnAttributes<E>(), Model::isSetting), [&]<class A>(A) {
        if (A::of(*ours) == A::of(theirs))
            return;
        this->checkPeerMayWrite(A::id);
        Sa::IsActiveAnchor const noEcho(*this);
        ((*ours).*A::setter)(A::of(theirs));
    });
    forEach(select(Model::OwnAttributes<E>(), Model::isParameter), [&]<class A>(A) {
        if (A::of(*ours) != A::of(theirs))
            throwNameInUseException("the mirror " + ours->fullName() + " keeps its own " + A::name +
                                    ", which is not the peer's");
    });
}

template <class E>
void Adapter<E>::handleAttrDeserialization(AttributeId id,
                                           StreamAdapter::DeserializationOptions options,
                                           unsigned size, Ptr<In> const& in) {
    auto const& out = this->nboAttrLogOut();
    auto* const input = in ? in.get() : out ? out->reverseLog().get() : nullptr;
    auto const entity = this->notifier();
    if (!input || !entity)
        return;

    Record record(*this, *input, id, size, in != nullptr);
    record.unwrapFor<E>();

    if (visitById(everyLogged<E>, record.id, [&]<class A>(A) { receive<A>(record, *entity); }) ||
        visitByDeletionId<E>(record.id, [&]<class A>(A) { receiveDeletion<A>(record, *entity); }))
        return;
    if (record.id == AttrId::syncMode)
        record.applySyncMode();
    else
        this->doBaseZymNboAttrLogSaMsg(record.id, options, size, in);
}

template <class E>
void Adapter<E>::handleAttrTransaction(AttributeId id, StreamAdapter::AttrTransactionType type,
                                       unsigned argument) {
    if (auto const entity = this->notifier(); entity && this->streamDemuxer()) {
        if constexpr (ownCollections<E>.size != 0)
            trackTransaction(*this, id, type);
        visitById(ownCollections<E>, id,
                  [&]<class A>(A) { resynchronise<A>(*this, *entity, type); });

        // The marker of a string must not close the transaction of a collection.
        bool const isString =
            anyOf(Logged<E>(), [&]<class A>(A) { return StreamedString<A> && A::id == id; });
        if (isString && !hasFlowInFor(*this, id))
            return;
    }
    AdapterBase<E>::handleAttrTransaction(id, type, argument);
}

} // namespace Zym::AttrLog
