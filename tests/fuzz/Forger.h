#pragma once

#include <fuzz/Choices.h>
#include <support/Records.h>
#include <support/Trees.h>

namespace Fuzz {

/// Makes the records of a hostile first end. It goes by the types' tables, so the records are well
/// formed, and it looks into the other end for the ids in use and the entities that they name.
class Forger {
public:
    Forger(Choices& choices, Zym::NboAttrLog::Demuxer const& victim, Support::Trees const& trees)
        : choices_(choices), victim_(victim), trees_(trees) {}

    Support::Record anyRecord();
    /// A release, or the answer to one, of an id that it fits if there is one.
    Support::Record releaseRecord(Zym::AttributeId kind);
    /// The record that makes a root like `root`, under a new id.
    Support::Record creationOf(Zym::Entity& root);

    /// The entity of any id in use; may be null.
    Zym::Entity* anyEntity() { return entityOf(anyId()); }
    Zym::Entity* entityOf(Zym::EntityId id) const;
    Zym::EntityId idOf(Zym::Entity const* entity) const;
    std::size_t idsDrawn() const { return idsDrawn_; }

private:
    using Record = Support::Record;

    Record anyCreation();
    Record entityRecord();
    template <class E>
    Record creation(E* model);
    template <class A>
    Record attributeRecord(Zym::EntityId to);
    template <class A>
    Record announcementOf(Zym::EntityId to);

    template <class E, class... A>
    std::string argumentsLike(E* model, Zym::Model::List<A...>);
    template <class T>
    std::string anyValue();
    template <class T>
    std::string wireForm(T const& value) const;

    template <class Test>
    Zym::EntityId idInUse(Test test);
    template <class E>
    Zym::EntityId idOfAny();
    Zym::EntityId anyId();
    Zym::EntityId newId();

    Choices& choices_;
    Zym::NboAttrLog::Demuxer const& victim_;
    Support::Trees const& trees_;

    std::vector<Zym::EntityId> ids_; ///< Of both ends. Some are no longer in use, or never were.
    std::uint64_t victimsLastNumber_ = 0;
    std::size_t idsDrawn_ = 0;
};

} // namespace Fuzz
