#pragma once

#include <simulation/Random.h>
#include <support/Dump.h>
#include <support/Trees.h>

#include <functional>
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
    /// Changes at random seldom bring a controller back after its deletion. These two aim at that:
    /// the manager makes controllers and deletes them, and the driver makes a status for one that
    /// it saw a moment ago.
    void manageController();
    void driveController();
    /// Any entity of the four trees.
    Zym::Ptr<Zym::Entity> anyInTheTrees();
    /// Holds an entity that may be another program's for a while, in order to refer to it later.
    void remember(Zym::Ptr<Zym::Entity> entity);
    /// Lets go of the entities that it holds.
    void forget();

    // Some programs now and then give an identifier that is out of the range that a peer takes.
    // These say what the peers then rightly refuse.

    bool givesOutOfRange() const { return givesOutOfRange_; }
    static bool isOutOfRange(Zym::GenericIf const& value);
    /// Whether a link's failure is the refusal of such an identifier, or of a reference to what
    /// was refused for one.
    static bool isRefusal(Zym::String8 const& reason);
    /// Adds to `hidden` what a copy of the trees of `roots` may lack, or have otherwise, because
    /// of such identifiers in them: members that a peer refuses, with whatever depends on them,
    /// and attributes that refer to those or hold such an identifier. An entity that has left a
    /// refused parent stays refused on that link while it keeps its id: `hasBeenRefused` tells.
    static void addRefused(std::span<Zym::Ptr<Zym::Entity> const> roots,
                           std::function<bool(Zym::Entity const&)> const& hasBeenRefused,
                           Support::Dump::Hidden& hidden);

private:
    using Any = Zym::Ptr<Zym::GenericIf>;
    using Entities = std::vector<Zym::Ptr<Zym::Entity>>;

    void driveOwnController(Zym::Name const& name);
    void keepFew(Entities& entities);
    void change(Zym::GenericIf& entity, Zym::ZymAttr const& attr);
    void instantiate(Zym::GenericIf& owner, Zym::ZymAttr const& attr);
    Any anyOf(Zym::ZymType const& type);
    Any anyEntity(Zym::ZymType const& type);
    Zym::String8 anyText(bool mayBeLong);

    Random& random_;
    Support::Trees const& trees_;
    bool longStrings_;
    bool givesOutOfRange_ = random_.oneIn(12);

    Entities held_; ///< Its own, which it goes on changing.
    Entities remembered_;
    Zym::Ptr<Hardware::FanController::SmbusControllerConfig> lastSeen_;
};

} // namespace Simulation
