#pragma once

// Applying the announcement of a child.

#include <ZymModel/AttrLog/Record.h>
#include <ZymModel/Entity/Collection.h>

#include <exception>
#include <optional>
#include <tuple>

namespace Zym::AttrLog {

/// The announcement of a member of `A`, whose arguments have been read. Its entity id stays next in
/// the input, for the collection's reactor, which binds the member's adapter to it.
template <Model::OwningCollection A,
          class Arguments = Model::InstantiationArguments<typename A::Member>>
class Arrival;

template <Model::OwningCollection A, class... P>
class Arrival<A, Model::List<P...>> {
    using Member = typename A::Member;
    using Arguments = Model::List<P...>;

public:
    Arrival(Record& record, typename A::Owner& owner)
        : record_(record), sa_(record.sa), owner_(owner), arguments_(readArguments()) {
        record.skipToEntityId();
    }
    Arrival(Arrival const&) = delete;
    Arrival& operator=(Arrival const&) = delete;
    /// What an observer let out is still heard if another exception cut the announcement short.
    ~Arrival() { passOnUnheard(); }

    typename A::Key const& key() const { return given<typename Member::Schema::Key>(); }

    void apply() {
        id_ = record_.in.peekEntityId();
        idPosition_ = record_.in.position();
        auto const existing = Model::lookUp(std::as_const(A::of(owner_)), key());
        auto member = checkId(existing.get());
        if (member) {
            if (existing)
                vacate(key());
            leaveFormerParent(*member);
            Model::adopt<A>(owner_, member);
            bindIfUnheard();
        } else {
            try {
                Expect const remade(Exception::nameInUse);
                member = existing ? confirm(*existing) : create();
            } catch (NameInUseException const&) {
                member = replace();
            }
        }
        member->zymMarkedForDeletionIs(false);
        record_.channelModeIs(MsgChannel::receiving);
        if (auto const thrown = std::exchange(unheard_, nullptr))
            std::rethrow_exception(thrown);
    }

private:
    /// A record that is refused while its arguments are read still says that the member which the
    /// peer released, or has under another id, is gone: the peer has made another under its key.
    /// Kept, it would be a member that the peer never confirms, and a flow that refers to it would
    /// wait for ever.
    std::tuple<typename P::Value...> readArguments() {
        std::optional<typename A::Key> key;
        try {
            return {readArgument<P>(key)...};
        } catch (...) {
            if (key && !record_.isReplay)
                dropReplaced(*key);
            passOnUnheard();
            throw;
        }
    }
    template <class Parameter>
    typename Parameter::Value readArgument(std::optional<typename A::Key>& key) {
        auto value = record_.template next<typename Parameter::Value>();
        if constexpr (std::is_same_v<Parameter, typename Member::Schema::Key>)
            key = value;
        return value;
    }
    void dropReplaced(typename A::Key const& key) {
        auto const existing = Model::lookUp(std::as_const(A::of(owner_)), key);
        auto const* const demuxer = sa_.streamDemuxer();
        if (!existing || !demuxer)
            return;
        // A member that the link binds is still the peer's if the announcement names its id, or
        // no id can be read from it.
        EntityId announced;
        if (existing->zymNboAttrLogSa(sa_.nboAttrLogOut())) {
            announced = record_.announcedEntityId();
            if (!announced.isAssigned())
                return;
        }
        try {
            Expect const remade(Exception::nameInUse);
            demuxer->checkEphemeralEntityDeletion(existing.get(), announced, true);
        } catch (NameInUseException const&) {
            vacate(key);
        }
    }

    template <class Parameter>
    auto const& given() const {
        return std::get<Model::indexOf<Parameter>(Arguments())>(arguments_);
    }

    /// Whether `member` was made from the announced key and parameters.
    bool matches(Member const& member) const {
        return member.fwkKey() == key() &&
               !anyOf(select(Arguments(), Model::isParameter), [&]<class Parameter>(Parameter) {
                   return Parameter::of(member) != given<Parameter>();
               });
    }

    /// Raises `ProtocolException` unless the id is free, or that of `existing`, or that of an
    /// orphan to adopt, which is answered. Such a one has left its parent here, while the peer's
    /// copy of the parent has lived on and is now being sent back.
    Ptr<Member> checkId(Member const* existing) const {
        auto const* const demuxer = sa_.streamDemuxer();
        if (!demuxer)
            return nullptr;
        auto orphan = narrow<Member>(demuxer->orphanUnder(id_, existing));
        if (orphan && matches(*orphan) && (!orphan->parent() || formerOwnerOf(*orphan)))
            return orphan;
        demuxer->checkAnnouncedId(existing, id_);
        return nullptr;
    }

    /// An orphan may still be a member of a parent that is in no tree here, in a collection like
    /// this one. It leaves that parent, which takes it for a deletion, but for this link: the
    /// peer's copy of the parent has given it up already.
    static typename A::Owner* formerOwnerOf(Member const& orphan) {
        auto* const owner = dynamic_cast<typename A::Owner*>(orphan.parent().get());
        return owner && orphan.parentAttrId() == A::id ? owner : nullptr;
    }
    void leaveFormerParent(Member const& orphan) {
        auto* const owner = formerOwnerOf(orphan);
        if (!owner)
            return;
        std::optional<FlagScope> applying;
        if (auto const here = owner->zymNboAttrLogSa(sa_.nboAttrLogOut()))
            applying.emplace(*here, Flag::entityReactorActive);
        removeFrom(*owner, key());
    }

    Ptr<Member> instantiate() { return (owner_.*A::setter)(given<P>()...); }

    Ptr<Member> create() {
        auto member = instantiate();
        bindIfUnheard();
        return member;
    }

    /// Runs the collection's reactor, unless a notification has done so and the id has been read.
    void bindIfUnheard() {
        if (record_.in.position() != idPosition_)
            return;
        sa_.zym_bitSet().flagIs(Flag::entityReactorActive, true);
        checkIdentity(Model::lookUp(A::read(owner_), key()).get());
        callReactor<A>(sa_, key());
    }

    /// Raises `NameInUseException` if `member` is not the one that the peer means.
    void checkIdentity(Member* member) const {
        if (auto const* const demuxer = sa_.streamDemuxer())
            demuxer->checkEphemeralEntityDeletion(member, id_, true);
    }

    /// The key has a member already. It takes the announced settings, without an echo, and the id.
    Ptr<Member> confirm(Member& existing) {
        static constexpr auto settings = select(Arguments(), Model::isSetting);
        static constexpr auto settingIds = Model::idsOf(settings);

        // No setting may reach a member that is to be replaced. A bound pin stays as it is.
        checkIdentity(&existing);
        auto const bound = existing.zymNboAttrLogSa(sa_.nboAttrLogOut());
        bool const isBoundPin = A::kind == Model::Kind::pins && bound && bound->isKnownToPeer();
        if (!isBoundPin && !matches(existing))
            throwNameInUseException(existing.fullName() + " has been made anew by the peer");
        if (bound && bound->isAdoptedBy(sa_)) {
            bindIfUnheard();
            return &existing;
        }

        Ptr<Member> member;
        {
            MsgChannel::DeserializingEidAnchor anchor(id_, &owner_);
            anchor.attributesAre(settingIds);
            // The owner hears nothing of this step but what the member's observers do in answer.
            FlagScope const notApplying(sa_, Flag::entityReactorActive, false);
            member = instantiate();
        }
        bindIfUnheard();

        // An observer may have corrected a setting, which the anchor has kept from the peer.
        if constexpr (A::kind == Model::Kind::children) {
            forEach(settings, [&]<class Setting>(Setting) {
                if (Setting::of(*member) != given<Setting>())
                    if (auto const adapter = member->zymNboAttrLogSa(sa_.nboAttrLogOut()))
                        callReactor<Setting>(*adapter);
            });
        }
        return member;
    }

    /// The peer has deleted the member and made another, so this end does the same.
    Ptr<Member> replace() {
        if (auto const* const demuxer = sa_.streamDemuxer())
            demuxer->checkAnnouncedId(nullptr, id_);
        vacate(key());
        return create();
    }

    /// Removes the member under `key` without an echo, and holds the flag again for what follows.
    void vacate(typename A::Key const& key) {
        removeFrom(owner_, key);
        sa_.zym_bitSet().flagIs(Flag::entityReactorActive, true);
    }
    /// A member leaves before the announcement has been applied. What an observer of that lets
    /// out waits until it has been, as it would leave the announcement half applied.
    void removeFrom(typename A::Owner& owner, typename A::Key const& key) {
        try {
            (owner.*A::remover)(key);
        } catch (...) {
            if (!unheard_)
                unheard_ = std::current_exception();
        }
    }

    /// The failure handler hears what an observer let out after the exception that leaves.
    void passOnUnheard() noexcept {
        if (auto* const demuxer = sa_.streamDemuxer(); demuxer && unheard_)
            demuxer->unheardIs(std::exchange(unheard_, nullptr));
    }

    Record& record_;
    Sa& sa_;
    typename A::Owner& owner_;
    std::exception_ptr unheard_; ///< Before the arguments, which may vacate a key as they are read.
    std::tuple<typename P::Value...> arguments_;
    EntityId id_;
    std::size_t idPosition_ = 0;
};

/// Reads a record for an `E` as its input does, up to the entity id of the member that it
/// announces: the id follows the arguments of the collection's `<attr>Is`, unless a wrapper says
/// where it is. None if the record announces no member. Raises `RangeException` if it ends before
/// the id.
template <class E>
ZymType::Announced announcedBy(AttributeId id, In& in) {
    Wrapper wrapper(in);
    ZymType::Announced announced;
    visitById(select(Model::EveryAttribute<E>(), Model::isOwning), unwrap<E>(wrapper, in, id),
              [&]<class A>(A) {
                  using Member = typename A::Member;
                  Reader(in).skip(Model::InstantiationArguments<Member>());
                  wrapper.skipToEntityId(in);
                  announced = {in.nextEntityId(), Member::_fwkType()};
              });
    return announced;
}

template <Model::OwningCollection A>
void receive(Record& record, typename A::Owner& owner) {
    Arrival<A> arrival(record, owner);
    if (record.isReplay)
        callReactor<A>(record.sa, arrival.key());
    else
        arrival.apply();
}

} // namespace Zym::AttrLog
