#pragma once

// What a record does, for each kind of attribute. Each reads its whole payload before it changes
// anything, so a record is applied in full or not at all.
//
// Whatever a change displaces is held until the change is over. If it died first, and its observers
// changed this entity, the adapter would take their change for the one that it is applying.

#include <ZymModel/AttrLog/Record.h>
#include <ZymModel/AttrLog/SingleOutput.h>
#include <ZymModel/Entity/Collection.h>

namespace Zym::AttrLog {

template <Model::NotifyingSingle A>
void receive(Record& record, typename A::Owner& owner) {
    if constexpr (StreamedString<A>) {
        record.channelModeIs(MsgChannel::receiving);
        if (record.isReplay)
            callReactor<A>(record.sa);
        else if (auto const text = record.nextPiece())
            (owner.*A::setter)(*text);
    } else {
        auto const value = record.next<typename A::Value>();
        if (!record.isReplay) {
            [[maybe_unused]] auto const displaced = A::of(owner);
            (owner.*A::setter)(value);
        } else if (A::kind != Model::Kind::setting) {
            callReactor<A>(record.sa);
        }
    }
}

template <Model::AnyCollection A>
void receiveDeletion(Record& record, typename A::Owner& owner) {
    auto const key = record.next<typename A::Key>();
    if (record.isReplay)
        callReactor<A>(record.sa, key);
    else
        (owner.*A::remover)(key);
}

/// Stores an entry, which a transaction that is under way then keeps.
template <Model::EntryCollection A, class... Arguments>
void receiveEntry(Record& record, typename A::Owner& owner, typename A::Key key,
                  Arguments const&... arguments) {
    if (record.isReplay)
        return callReactor<A>(record.sa, key);
    [[maybe_unused]] auto const displaced = Model::lookUp(A::of(owner), key);
    (owner.*A::setter)(arguments...);
    auto& map = A::kind == Model::Kind::references ? A::read(owner) : A::of(owner);
    if (auto const* const entry = map.find(key))
        entry->zymMarkedForDeletionIs(false);
}

template <Model::EntryCollection A>
void receive(Record& record, typename A::Owner& owner) {
    if constexpr (A::kind == Model::Kind::references) {
        auto const key = record.next<typename A::Key>();
        receiveEntry<A>(record, owner, key, key, record.next<typename A::Element>());
    } else {
        auto const value = record.next<typename A::Element>();
        receiveEntry<A>(record, owner, A::Member::Schema::Key::of(value), value);
    }
}

} // namespace Zym::AttrLog
