#pragma once

#include <simulation/Changes.h>

#include <Zym/ScopedValue.h>

#include <gtest/gtest.h>

#include <bitset>
#include <deque>

namespace Simulation {

/// Some of the four trees, in the order of `Trees::roots()`.
using TreeSet = std::bitset<4>;

/// A program with a copy of all four trees. It changes those that it writes, of its own accord and
/// in answer to what its observers hear: inside `pump()`, inside its own mutators, and as entities
/// die.
class Process {
public:
    Process(Random& random, bool longStrings)
        : random_(random), changes_(random, trees, longStrings) {}
    ~Process() { rest(); }

    void write() {
        if (mindsControllers_ && writes[controllers] && random_.oneIn(3))
            return changes_.manageController();
        if (mindsControllers_ && writes[controllerStates] && random_.oneIn(2))
            return changes_.driveController();
        std::vector<Zym::Ptr<Zym::Entity>> own;
        for (std::size_t tree = 0; tree < writes.size(); ++tree)
            if (writes[tree])
                own.push_back(trees.roots()[tree]);
        if (!own.empty())
            changes_.changeOne(own);
    }

    /// Takes an interest in one more entity, and loses it in another.
    void lookAround() {
        auto const entity = changes_.anyInTheTrees();
        if (random_.oneIn(2))
            return changes_.remember(entity);
        observers_.push_back(observe(entity));
        if (observers_.size() > 8)
            observers_.pop_front();
    }

    /// The observers answer so many more times, so that the world comes to rest.
    unsigned answers() const { return answers_; }
    void answersAre(unsigned answers) {
        answers_ = answers;
        rootObservers_.clear();
        for (auto const& root : trees.roots())
            rootObservers_.push_back(observe(root));
    }

    /// Lets go of all but the trees.
    void rest() {
        answers_ = 0;
        observers_.clear();
        rootObservers_.clear();
        changes_.forget();
    }

    bool givesOutOfRange() const { return changes_.givesOutOfRange(); }

    Support::Trees const trees;
    TreeSet writes;

private:
    static constexpr std::size_t controllers = 1, controllerStates = 3;

    Zym::Ptr<Zym::GenericIf> observe(Zym::Ptr<Zym::Entity> const& entity) {
        auto observer = Zym::box(entity);
        observer->isWeakReferenceIs(true);
        observer->listenerIs([this](Zym::AttributeId, auto const&) { answer(); });
        return observer;
    }

    void answer() {
        if (answers_ == 0 || isAnswering_ || !random_.oneIn(3))
            return;
        --answers_;
        Zym::ScopedValue const answering(isAnswering_, true);
        try {
            random_.oneIn(4) ? lookAround() : write();
        } catch (std::exception const& error) { // It would go no further than the observer.
            ADD_FAILURE() << error.what();
        }
    }

    Random& random_;
    Changes changes_;
    bool mindsControllers_ = random_.oneIn(2);
    std::deque<Zym::Ptr<Zym::GenericIf>> observers_, rootObservers_;
    unsigned answers_ = 0;
    bool isAnswering_ = false;
};

} // namespace Simulation
