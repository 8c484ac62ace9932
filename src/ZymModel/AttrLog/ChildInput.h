#pragma once

// Applying the announcement of a child.

#include <ZymModel/AttrLog/Record.h>
#include <ZymModel/Entity/Collection.h>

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
        : record_(record), sa_(record.sa), owner_(owner),
          arguments_(record.arguments(Arguments())) {
        record.skipToEntityId();
    }

    typename A::Key const& key() const { return given<typename Member::Schema::Key>(); }

    void apply() {
        id_ = record_.in.peekEntityId();
        auto const existing = Model::lookUp(std::as_const(A::of(owner_)), key());
        if (auto const* const demuxer = sa_.streamDemuxer())
            demuxer->checkAnnouncedId(existing.get(), id_);

        Ptr<Member> member;
        try {
            Expect const remade(Exception::nameInUse);
            member = existing ? confirm(*existing) : instantiate();
        } catch (NameInUseException const&) {
            member = replace();
        }
        member->zymMarkedForDeletionIs(false);
        record_.channelModeIs(MsgChannel::receiving);
    }

private:
    template <class Parameter>
    auto const& given() const {
        return std::get<Model::indexOf<Parameter>(Arguments())>(arguments_);
    }

    Ptr<Member> instantiate() { return (owner_.*A::setter)(given<P>()...); }

    /// Raises `NameInUseException` if `member` is not the one that the peer means.
    void checkIdentity(Member* member) const {
        if (auto const* const demuxer = sa_.streamDemuxer())
            demuxer->checkEphemeralEntityDeletion(member, id_, true);
    }

    /// Unlike other collections, one of pins does not compare the arguments of an existing member.
    void checkPin(Member& pin) const {
        auto const adapter = pin.zymNboAttrLogSa(sa_.nboAttrLogOut());
        bool const differs =
            ((P::kind == Model::Kind::parameter && P::of(pin) != given<P>()) || ...);
        if (differs && !(adapter && adapter->isKnownToPeer()))
            throwNameInUseException(pin.fullName() + " has been made anew by the peer");
    }

    /// The key has a member already. It takes the announced settings, without an echo, and the id.
    Ptr<Member> confirm(Member& existing) {
        static constexpr auto settings = select(Arguments(), Model::isSetting);
        static constexpr auto settingIds = Model::idsOf(settings);
        checkIdentity(&existing); // Before any setting reaches a member that is to be replaced.
        if constexpr (A::kind == Model::Kind::pins)
            checkPin(existing);

        Ptr<Member> member;
        {
            MsgChannel::DeserializingEidAnchor anchor(id_, &owner_);
            anchor.attributesAre(settingIds);
            // The owner hears nothing of this step but what the member's observers do in answer.
            FlagScope const notApplying(sa_, Flag::entityReactorActive, false);
            member = instantiate();
        }
        checkIdentity(Model::lookUp(A::read(owner_), key()).get());
        callReactor<A>(sa_, key());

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
        (owner_.*A::remover)(key());
        sa_.zym_bitSet().flagIs(Flag::entityReactorActive, true);
        return instantiate();
    }

    Record& record_;
    Sa& sa_;
    typename A::Owner& owner_;
    std::tuple<typename P::Value...> arguments_;
    EntityId id_;
};

template <Model::OwningCollection A>
void receive(Record& record, typename A::Owner& owner) {
    Arrival<A> arrival(record, owner);
    if (record.isReplay)
        callReactor<A>(record.sa, arrival.key());
    else
        arrival.apply();
}

} // namespace Zym::AttrLog
