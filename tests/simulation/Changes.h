#pragma once

#include <simulation/Random.h>
#include <support/Trees.h>

#include <span>
#include <vector>

namespace Simulation {

/// A program that changes trees at random. It goes by the descriptors, so it writes every attribute
/// that there is. Keys are few, so members are often deleted and made again.
class Changes {
public:
    Changes(Random& random, Support::Trees const& trees, bool longStrings)
        : random_(random), trees_(trees), longStrings_(longStrings) {}

    /// Makes one change below one of `roots`. A reference may name any entity of the trees, or one
    /// that this program holds, which may have been removed since.
    void changeOne(std::span<Zym::Ptr<Zym::Entity> const> roots);
    /// Lets go of the entities that it holds.
    void forget() { held_.clear(); }

private:
    using Any = Zym::Ptr<Zym::GenericIf>;

    void change(Zym::GenericIf& entity, Zym::ZymAttr const& attr);
    void instantiate(Zym::GenericIf& owner, Zym::ZymAttr const& attr);
    Any anyOf(Zym::ZymType const& type);
    Any anyEntity(Zym::ZymType const& type);
    Zym::String8 anyText(bool mayBeLong);

    Random& random_;
    Support::Trees const& trees_;
    bool longStrings_;

    std::vector<Zym::Ptr<Zym::Entity>> held_;
};

} // namespace Simulation
