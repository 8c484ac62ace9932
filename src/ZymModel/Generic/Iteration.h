#pragma once

#include <ZymModel/Generic/AttributeOp.h>

#include <memory>

namespace Zym::Generic {

/// The state of an iterator over a `Map` of an entity.
template <class Map>
class Cursor final : public GenericIf::IteratorState {
public:
    Cursor(Ptr<Entity> owner, typename Map::IteratorConst at)
        : owner_(std::move(owner)), at_(std::move(at)) {}

    std::unique_ptr<IteratorState> clone() const override {
        return std::make_unique<Cursor>(*this);
    }
    bool atEnd() const override { return !at_; }
    void advance() override { ++at_; }
    Ptr<GenericIf> key() const override { return box(at_.member()->fwkKey(), true); }
    Ptr<GenericIf> value(bool isConst) const override { return box(at_.value(), isConst); }

private:
    Ptr<Entity> owner_;
    typename Map::IteratorConst at_;
};

/// A state at the member with `*key`, or without a key at the first one. Null stands for the end.
template <Model::AnyCollection A>
std::unique_ptr<GenericIf::IteratorState> startIteration(typename A::Owner* owner,
                                                         Ptr<GenericIf const> const* key) {
    using Iterator = typename A::Map::IteratorConst;
    auto const wanted = key ? keyFrom<A>(*key) : typename A::Key();
    if (!owner)
        return nullptr;
    auto at = key ? Iterator(A::of(*owner), wanted) : Iterator(A::of(*owner));
    if (!at)
        return nullptr;
    // Reading the key of a pin counts as an access to it.
    auto const& found = at.member()->fwkKey();
    if (key && found != wanted)
        return nullptr;
    return std::make_unique<Cursor<typename A::Map>>(owner, std::move(at));
}

} // namespace Zym::Generic
