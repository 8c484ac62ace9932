#pragma once

// The operations of the collections. Each is named for the public operation that it is the body of.

#include <Zym/Text.h>
#include <ZymModel/Entity/Lookup.h>
#include <ZymModel/Entity/Mutator.h>

#include <tuple>

namespace Zym::Model {

/// Counts a change of the member under `key`, and reports it through `<attr>Notify`.
template <class A>
void memberChanged(typename A::Owner& owner, typename A::Key const& key) {
    owner.zymCountChange();
    (owner.*A::notifier)(key);
}

// Removal, for every kind of collection.

template <class A>
typename A::Element removeStored(typename A::Owner& owner, Ptr<typename A::Stored> stored,
                                 typename A::Key const& key) {
    if (!stored || !A::of(owner).deleteMember(stored.get()))
        return {};
    if constexpr (OwningCollection<A>) {
        if (auto const child = A::Map::valueOf(*stored))
            child->parentIs(nullptr);
    }
    memberChanged<A>(owner, key);
    return A::Map::valueOf(*stored);
}

/// `<attr>Del(key)`
template <class A>
typename A::Element remove(typename A::Owner& owner, typename A::Key const& key) {
    return removeStored<A>(owner, A::of(owner).find(key), key);
}

/// `<attr>Del(iterator)`
template <class A>
typename A::Element remove(typename A::Owner& owner, typename A::Map::Iterator const& it) {
    if (!it)
        return {};
    return removeStored<A>(owner, it.member(), typename A::Key(it.member()->fwkKey()));
}

/// `<attr>DelAll()`, through the owner's `<attr>Del(iterator)`.
template <class A>
void removeAll(typename A::Owner& owner,
               typename A::Element (A::Owner::*removeAt)(typename A::Map::Iterator&)) {
    auto const held = holdAcrossCallbacks(owner);
    for (auto it = A::of(owner).begin(); it; ++it)
        (owner.*removeAt)(it);
}

// Reference maps and value collections.

/// `new<Attr>(...)`
template <EntryCollection A, class... Arguments>
Ptr<typename A::Stored> newEntry(typename A::Owner& owner, Arguments const&... arguments) {
    auto entry = make<typename A::Stored>(arguments...);
    A::of(owner).newMember(entry);
    return entry;
}

/// `<attr>Is(key, reference)` and `<attr>Is(value)`
template <EntryCollection A>
void store(typename A::Owner& owner, typename A::Key key, typename A::Element const& value) {
    auto const held = holdAcrossRelease<typename A::Element>(owner);
    auto* const entry = A::of(owner).find(key);
    if constexpr (A::kind == Kind::references) {
        if (!value) {
            if (!entry || !entry->value())
                return;
            A::of(owner).deleteMember(entry);
            return memberChanged<A>(owner, key);
        }
    }
    if (entry && entry->value() == value)
        return;
    if (entry) {
        // A peer hears of this write, so the end of its transfer must not undo it.
        entry->zymMarkedForDeletionIs(false);
        entry->zymValueIs(value);
    } else if constexpr (A::kind == Kind::references) {
        newEntry<A>(owner, key, value);
    } else {
        newEntry<A>(owner, value);
    }
    memberChanged<A>(owner, key);
}

// Children and pins.

/// The key among the arguments from which a `Member` is instantiated.
template <class Member, class... Arguments>
auto const& keyAmong(Arguments const&... arguments) {
    constexpr auto index = indexOf<typename Member::Schema::Key>(InstantiationArguments<Member>());
    return std::get<index>(std::tie(arguments...));
}

template <OwningCollection A>
void insertChild(typename A::Owner& owner, Ptr<typename A::Stored> const& stored) {
    auto const child = A::Map::valueOf(*stored);
    child->parentAttrIdIs(A::id);
    A::of(owner).newMember(stored);
    PtrInterface::ConstructionHold const hold(owner); // Its constructor may be the caller.
    child->parentIs(&owner);
}

/// `new<Attr>(...)`
template <OwningCollection A, class... Arguments>
Ptr<typename A::Stored> newChild(typename A::Owner& owner, Arguments const&... arguments) {
    using Member = typename A::Member;
    Ptr<typename A::Stored> stored;
    if constexpr (isNamedByKey<Member>)
        stored = make<typename A::Stored>(Name(valueToStrep(keyAmong<Member>(arguments...))),
                                          arguments...);
    else
        stored = make<typename A::Stored>(arguments...);
    insertChild<A>(owner, stored);
    return stored;
}

/// Takes in `orphan`, whose key must be free, and notifies as for a new member.
template <OwningCollection A>
void adopt(typename A::Owner& owner, typename A::Element const& orphan) {
    if constexpr (A::kind == Kind::pins)
        insertChild<A>(owner, make<typename A::Stored>(orphan));
    else
        insertChild<A>(owner, orphan);
    memberChanged<A>(owner, orphan->fwkKey());
}

[[noreturn]] ZYM_API void refuseReinstantiation(Entity const& child, char const* parameter,
                                                String8 const& given, String8 const& current);

/// Offers an existing child its arguments again: settings are applied, parameters must be the same.
template <class Member, class... A>
void reinstantiate(Member& child, List<A...>, typename A::Value const&... arguments) {
    auto const offer = [&]<class Argument>(Argument, [[maybe_unused]] auto const& given) {
        if constexpr (Argument::kind == Kind::setting) {
            (child.*Argument::setter)(given);
        } else if constexpr (!std::is_same_v<Argument, typename Member::Schema::Key>) {
            if (Argument::read(child) != given)
                refuseReinstantiation(child, Argument::name, valueToStrep(given),
                                      valueToStrep(Argument::read(child)));
        }
    };
    (offer(A(), arguments), ...);
}

/// `<attr>Is(...)`
template <OwningCollection A, class... Arguments>
typename A::Element instantiate(typename A::Owner& owner, Arguments const&... arguments) {
    using Member = typename A::Member;
    auto const& key = keyAmong<Member>(arguments...);
    typename A::Element child;
    if (auto* const existing = A::of(owner).find(key)) {
        auto const held = holdAcrossCallbacks(owner);
        child = A::Map::valueOf(*existing);
        if constexpr (A::kind == Kind::children)
            reinstantiate(*child, InstantiationArguments<Member>(), arguments...);
        owner.zymCountChange();
    } else {
        child = A::Map::valueOf(*newChild<A>(owner, arguments...));
        memberChanged<A>(owner, key);
    }
    return ValidPtr(std::move(child));
}

/// The body of `E`'s destructor: its children leave, each with the usual notification. Those of
/// its base follow its own at once, so that observers still find a whole `E`.
template <class E>
void tearDown(E& entity) noexcept {
    constexpr auto inherited = []<class A>(A) {
        return std::negation<std::is_same<typename A::Owner, E>>();
    };
    constexpr auto owning =
        select(OwnAttributes<E>() + select(EveryAttribute<E>(), inherited), isOwning);
    forEach(owning, [&]<class A>(A) {
        for (auto it = A::of(entity).begin(); it; ++it) {
            try {
                remove<A>(entity, it);
            } catch (...) { // No memory for a snapshot. The child has left all the same.
            }
        }
    });
    // Callbacks may have added children, who must not be left pointing at a dead parent.
    forEach(owning, [&]<class A>(A) {
        for (auto const& [key, child] : A::of(entity))
            if (child)
                child->parentIs(nullptr);
    });
    // With nothing left to hear, observers lose their way to the entity before its fields go.

    entity.zymDetachNotifiees();
}

} // namespace Zym::Model
