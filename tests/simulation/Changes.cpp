/*
 * Picks random entities out of trees and changes them through the attributes that their types
 * describe, and works out from the same descriptions which entities and values a peer would
 * refuse. A change starts at a notifying attribute and becomes a removal, a write or a new member,
 * with keys and values made up to suit the attribute's types. Entities that are held or remembered
 * between calls can outlive their place in a tree and come back as values of later changes. The
 * search for refused entities changes nothing and reports the places to hide.
 */
#include <simulation/Changes.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace Simulation {

using namespace Zym;
using Op = GenericIf::AttributeOp;

namespace {

bool instantiates(ZymAttr const& attr) {
    return (attr.flags().second & AttrNature::instantiating) != 0;
}

// Lists the entity before its members and goes down through instantiating attributes alone, so a
// plain reference to an entity elsewhere is not followed. The result is never empty, which callers
// rely on when they draw an index from its size.
void collect(Ptr<Entity> const& entity, std::vector<Ptr<Entity>>& all) {
    all.push_back(entity);
    Ptr<GenericIf> any;
    for (auto const& attr : entity->fwkType()->attributeQ()) {
        if (!instantiates(*attr))
            continue;
        // Boxed at the first instantiating attribute, so an entity without one is never boxed.
        if (!any)
            any = box(entity);
        for (auto it = any->attributeIteratorConst(attr->id()); it; ++it)
            collect((*it)->obj(), all);
    }
}

/// An identifier that a peer refuses outside `min` to `max`.
struct Range {
    ZymType const* type;
    unsigned min, max;
    char const* refusal;
};

template <class Id>
Range rangeOf() {
    // Keeps the types listed in ranges() in step with isOutOfRange, which reads the value through
    // a pointer to a single byte.
    static_assert(sizeof(typename Id::Representation) == 1, "isOutOfRange reads one byte");
    return {Id::_fwkType(), Id::min, Id::max, Id::rangeError};
}

std::span<Range const> ranges() {
    using namespace Hardware;
    // Static, so the span returned here and the pointers that rangeOf takes into it stay valid
    // after the call.
    static std::array const all{rangeOf<FanLabel>(), rangeOf<OrlixAccelId>(), rangeOf<SmbusId>(),
                                rangeOf<FanController::FanId>(),
                                rangeOf<FanController::FanConfigGroupId>()};
    return all;
}

Range const* rangeOf(ZymType const& type) {
    for (auto const& range : ranges())
        if (range.type == &type)
            return &range;
    return nullptr;
}

/// Whether a value or key of `attr` can be, or refer to, what a peer refuses.
bool mayMentionRefused(ZymAttr const& attr) {
    // Entity types count whatever their own identifiers are, since a reference to a refused entity
    // is refused too. The type is null for the key of an attribute without one.
    auto const may = [](ZymType const* type) {
        return type && (type->typeFlags().isEntity || rangeOf(*type));
    };
    return may(attr.valueType()) || may(attr.keyType());
}

/// Which entities a peer refuses: those with an identifier out of range, or a reference to a
/// refused entity, among their constructor arguments, the members of refused entities, and those
/// that a link has refused for what they were when they were made known to it.
class Refusals {
public:
    // Keeps a reference to the function and not a copy, so the function must outlive this object.
    explicit Refusals(std::function<bool(Entity const&)> const& hasBeenRefused)
        : hasBeenRefused_(hasBeenRefused) {}

    // Null is never refused. An entity is judged by isRefused, any other value by its range.
    bool mentionsRefused(GenericIf const* value) {
        if (!value)
            return false;
        return value->obj() ? isRefused(*value->obj()) : Changes::isOutOfRange(*value);
    }

    bool isRefused(Entity const& entity) {
        // The entry is made as not refused before anything is followed, so entities that refer to
        // each other in a circle end the recursion here instead of repeating it. Once the answer
        // is known it replaces the entry and serves later questions.
        auto const [at, isNew] = refused_.emplace(&entity, false);
        if (!isNew)
            return at->second;
        // Refusal passes down from owner to member. The climb stops at a directory, which is not
        // itself asked about.
        auto const parent = entity.parent();
        bool refused =
            hasBeenRefused_(entity) || (parent && !narrow<Dir>(parent) && isRefused(*parent));
        auto const any = box(Ptr<Entity>(const_cast<Entity*>(&entity)), true);
        for (auto const& attr : entity.fwkType()->attributeQ())
            if (!refused && (attr->flags().first & AttrAccess::constructorArgument) != 0 &&
                mayMentionRefused(*attr))
                refused =
                    mentionsRefused(any->attributeOp({attr->id(), 0}, nullptr, nullptr).get());
        return refused_[&entity] = refused;
    }

private:
    std::function<bool(Entity const&)> const& hasBeenRefused_;
    std::map<Entity const*, bool> refused_;
};

/// An entity without a parent, of one of the types that no collection owns.
Ptr<Entity> looseEntity(ZymType const& type, Name const& name) {
// Expands to one test for each entity type in the list. Types are compared by address, and a type
// that matches none gives null.
#define MAKE_IF_WANTED(Namespace, E)                                                               \
    if (&type == Namespace::E::_fwkType())                                                         \
        return make<Namespace::E>(name);
    ZYM_PLAIN_ENTITIES(MAKE_IF_WANTED)
#undef MAKE_IF_WANTED
    if (&type == Hardware::Fan::SupportedFanTray::_fwkType())
        return make<Hardware::Fan::SupportedFanTray>(name);
    return nullptr;
}

} // namespace

// There must be at least one root, as one is drawn by index.
void Changes::changeOne(std::span<Ptr<Entity> const> roots) {
    auto const& root = roots[random_.below(roots.size())];

    std::vector<Ptr<Entity>> all;
    collect(root, all);
    auto entity = all[random_.below(all.size())];

    // A held entity stays alive after its removal from the tree, so later calls can change it
    // while it belongs to none.
    if (random_.oneIn(8))
        held_.push_back(entity);
    keepFew(held_);
    if (!held_.empty() && random_.oneIn(8))
        entity = held_[random_.below(held_.size())];
    // Lets go of the listed entities, so that a removal below can really destroy what nothing else
    // refers to.
    all.clear();

    std::vector<ZymAttr const*> changeable;
    for (auto const& attr : entity->fwkType()->attributeQ())
        if ((attr->flags().first & AttrAccess::notifying) != 0)
            changeable.push_back(attr.get());
    if (changeable.empty())
        return;
    // Often several times running: a string changes in mid-transfer, a member is made again.
    auto const& attr = *changeable[random_.below(changeable.size())];
    // Goes round again one time in three, which makes one and a half changes on average.
    do
        change(*box(entity), attr);
    while (random_.oneIn(3));
}

void Changes::manageController() {
    auto& root = *trees_.controllers;
    Name const name = random_.among({"a", "c"});
    if (random_.oneIn(3)) {
        root.fanControllerDel(name);
        return;
    }
    auto controller = root.fanController(name);
    bool const isNew = !controller;
    if (isNew) // In two halves, so that it has state before anyone hears of it.
        controller = root.newFanController(name, "model", nullptr, Fru::GenerationId(1));
    // Gives 1 or 2, few enough that later calls often meet the same fan again.
    auto const id = static_cast<std::uint8_t>(1 + random_.below(2));
    Ptr<Entity> child = controller->fanConfig(Hardware::FanController::FanId(id));
    if (!child)
        child = random_.oneIn(2) ? Ptr<Entity>(Support::addFan(*controller, id))
                                 : Support::addPin(*controller, id);
    if (isNew)
        root.fanControllerNotify(name);
    // The child may then outlive its controller, which a later call can delete.
    if (random_.oneIn(3)) {
        held_.push_back(std::move(child));
        keepFew(held_);
    }
}

void Changes::driveController() {
    Name const name = random_.among({"a", "c"});
    // What comes out is the controller seen by the previous call, perhaps deleted since and
    // perhaps of the other name. If that call drew "a" and this one draws "c", the status "c" can
    // be made with the controller "a".
    auto const seen = std::exchange(lastSeen_, trees_.controllers->fanController(name));
    trees_.controllerStates->fanControllerDel(name);
    // A status that is there despite the deletion is left as it is.
    if (trees_.controllerStates->fanController(name))
        return;
    if (random_.oneIn(4))
        driveOwnController(name);
    else if (seen && random_.oneIn(2))
        trees_.controllerStates->fanControllerIs(name, seen);
}

/// A controller of no tree is made anew on each link, and so is its fan, which refers to entities
/// of no tree and to a pin of the status.
void Changes::driveOwnController(Name const& name) {
    using namespace Hardware::FanController;
    using namespace Environment;
    auto const config = make<SmbusControllerConfig>(name, "model", nullptr, Fru::GenerationId(2));
    bool const fanFirst = random_.oneIn(2);
    // The pin belongs to the status, which is itself made from this configuration. A fan added
    // first therefore has no pin, and one that refers to a pin has to wait for the status.
    auto const addFan = [&](Ptr<Hardware::Gpio::PinStatus> const& pin) {
        config->fanConfigIs("front", FanId(1), FanConfigGroupId(3), 9000, 2,
                            make<Cooling::FanConfig>("front"), make<Cooling::FanStatus>("front"),
                            true, 4, 5, pin);
    };
    if (fanFirst)
        addFan(nullptr);
    auto const status = trees_.controllerStates->fanControllerIs(name, config);
    if (!fanFirst)
        addFan(status->gpioIs("on", Hardware::Gpio::PinId(1), 1));
}

Ptr<Entity> Changes::anyInTheTrees() {
    Entities all;
    // Draws an index from 0 to 3, so there must be at least four roots.
    collect(trees_.roots()[random_.below(4)], all);
    return all[random_.below(all.size())];
}

void Changes::remember(Ptr<Entity> entity) {
    remembered_.push_back(std::move(entity));
    keepFew(remembered_);
}

// What is let go of dies last, for its observers may come back here.

void Changes::keepFew(Entities& entities) {
    // Drops at most one entity a call: four become three, but five become four. The list can pass
    // three for a while, since anyEntity adds to the held ones without trimming.
    if (entities.size() <= 3)
        return;
    auto const at = entities.begin() + random_.below(entities.size());
    auto const dropped = std::move(*at);
    entities.erase(at);
}

// The lists are emptied by the moves before the first entity can die, so an observer called
// meanwhile does not find them half destroyed.
void Changes::forget() {
    std::tuple const dropped(std::move(held_), std::move(remembered_), std::move(lastSeen_));
}

// The order of the cases matters: a keyed attribute may lose a member whatever its type, and an
// instantiating one must get constructor arguments instead of a ready value.
void Changes::change(GenericIf& entity, ZymAttr const& attr) {
    auto const& valueType = *attr.valueType();
    if (attr.keyType() && random_.oneIn(3)) {
        // The key is made up, so it need not belong to a present member.
        entity.attributeOp({attr.id(), Op::remove}, anyOf(*attr.keyType()), nullptr);
    } else if (instantiates(attr)) {
        instantiate(entity, attr);
    } else if (&valueType == Builtin<String8>::_fwkType()) {
        // Strings written directly may be long, whereas those from anyOf, used as keys and
        // arguments, have at most one letter.
        entity.attributeOp({attr.id(), Op::write}, nullptr, box(anyText(longStrings_)));
    } else {
        // A key goes with the write just for keyed attributes whose values are entities; otherwise
        // it is null.
        auto const key =
            attr.keyType() && valueType.typeFlags().isEntity ? anyOf(*attr.keyType()) : nullptr;
        entity.attributeOp({attr.id(), Op::write}, key, anyOf(valueType));
    }
}

void Changes::instantiate(GenericIf& owner, ZymAttr const& attr) {
    GenericIf::List arguments;
    Any key;
    for (std::size_t i = 0; i < attr.constructorArgTypeQ().size(); ++i) {
        auto const argument = anyOf(*ZymType::typeNode(attr.constructorArgTypeQ()[i]));
        arguments.push_back(argument);
        // The argument that names the member is also its key, so the removal below aims at the
        // very member that is about to be made.
        if (attr.constructorArgNameQ()[i] == attr.keyAttrName())
            key = argument;
    }
    if (random_.oneIn(2))
        owner.attributeOp({attr.id(), Op::remove}, key, nullptr);
    // Names and numbers come from a handful of values, so without the removal the member often
    // exists already. That is an expected outcome, and the old member stays.
    try {
        owner.attributeOp({attr.id(), Op::write}, nullptr, make<GenericIf::List_>(arguments));
    } catch (NameInUseException const&) {
    }
}

Changes::Any Changes::anyOf(ZymType const& type) {
    if (type.typeFlags().isEntity)
        return anyEntity(type);
    unsigned const number = 1 + random_.below(2);
    // One time in twenty, if allowed, gives a number just outside the range: a range of 0 to 7
    // would give 8, and one of 1 to 8 would give 0.
    if (auto const* const range = rangeOf(type); range && givesOutOfRange_ && random_.oneIn(20))
        return type.genericIf(valueToStrep(range->min == 0 ? range->max + 1 : 0U), false);
    if (type.typeFlags().isEnumType)
        return type.genericIf(&number, false); // Not always an enumerator.
    if (&type == Builtin<bool>::_fwkType())
        return box(number == 1);
    if (&type == Name::_fwkType())
        return box(Name(random_.among({"a", "b", "c"})));
    if (&type == Builtin<String8>::_fwkType())
        return box(anyText(false));
    if (&type == Hardware::FanController::ExpectedFanRpmRange::_fwkType())
        return box(Hardware::FanController::ExpectedFanRpmRange(static_cast<unsigned char>(number),
                                                                random_.below(2), 2, 3, 4));
    // A type that gets this far must be able to read "1" and "2" from text.
    return type.genericIf(valueToStrep(number), false);
}

Changes::Any Changes::anyEntity(ZymType const& type) {
    if (random_.oneIn(5))
        return nullptr;
    // An entity that is both held and still in a tree is listed twice, which makes it likelier to
    // be drawn.
    auto candidates = held_;
    candidates.insert(candidates.end(), remembered_.begin(), remembered_.end());
    for (auto const& root : trees_.roots())
        collect(root, candidates);
    // The type must match exactly; an entity of a derived type does not qualify.
    std::erase_if(candidates, [&](auto const& entity) { return entity->fwkType() != &type; });
    if (candidates.empty() || random_.oneIn(4)) {
        auto const loose = looseEntity(type, random_.among({"x", "y"}));
        // Half of the loose entities are held, so that later changes can refer to the same one
        // again. The others live only as long as what they are given to keeps them.
        if (loose && random_.oneIn(2))
            held_.push_back(loose);
        return box(loose);
    }
    return box(candidates[random_.below(candidates.size())]);
}

String8 Changes::anyText(bool mayBeLong) {
    // Two times in three a text that may be long has from 30,000 to 429,999 letters; otherwise it
    // is empty or a single letter.
    auto const size =
        mayBeLong && !random_.oneIn(3) ? 30'000 + random_.below(400'000) : random_.below(2);
    return std::string(size, random_.among({'p', 'q'}));
}

bool Changes::isOutOfRange(GenericIf const& value) {
    // The range is looked up first because just the types listed there are known to be one byte
    // wide. Both limits are themselves allowed.
    auto const* const range = rangeOf(*value.type());
    if (!range)
        return false;
    auto const number = *static_cast<std::uint8_t const*>(value.voidPtrIs(value.type()));
    return number < range->min || number > range->max;
}

// A refused reference is known by how its reason begins, as an identifier follows, but a refused
// number must match its range's text in full.
bool Changes::isRefusal(String8 const& reason) {
    auto const text = reason.view();
    return text.starts_with("reference to the refused entity id") ||
           std::any_of(ranges().begin(), ranges().end(),
                       [&](Range const& range) { return text == range.refusal; });
}

// Walks from the roots along references as well as members, and adds to `hidden` the path and
// attribute of each refused value it meets. For a keyed attribute the key is added too, so one
// refused member leaves its neighbours visible.
void Changes::addRefused(std::span<Ptr<Entity> const> roots,
                         std::function<bool(Entity const&)> const& hasBeenRefused,
                         Support::Dump::Hidden& hidden) {
    Refusals refusals(hasBeenRefused);
    std::vector<Ptr<Entity>> unvisited(roots.begin(), roots.end());
    std::set<Entity const*> seen;
    for (auto const& root : roots)
        seen.insert(root.get());
    // What is hidden is not followed, for a copy need not have it.
    auto const follow = [&](Ptr<GenericIf> const& value) {
        // Entities are marked when they are queued and not when they are visited, so one with many
        // references is queued once and circles come to an end.
        if (value && value->obj() && seen.insert(value->obj()).second)
            unvisited.emplace_back(value->obj());
    };
    while (!unvisited.empty()) {
        auto const entity = std::move(unvisited.back());
        unvisited.pop_back();
        auto const any = box(entity, true);
        auto const path = Support::Dump::pathOf(*entity);
        for (auto const& attr : entity->fwkType()->attributeQ()) {
            auto const flags = attr->flags().first;
            // Passes over attributes that neither notify nor feed a constructor, and those whose
            // types rule out a refusal.
            if ((flags & (AttrAccess::notifying | AttrAccess::constructorArgument)) == 0 ||
                !mayMentionRefused(*attr))
                continue;
            auto const place = path + " " + attr->name().c_str();
            if (!attr->keyType()) {
                auto const value = any->attributeOp({attr->id(), 0}, nullptr, nullptr);
                if (refusals.mentionsRefused(value.get()))
                    hidden.insert(place);
                else
                    follow(value);
                continue;
            }
            for (auto it = any->attributeIteratorConst(attr->id()); it; ++it) {
                // Either half is enough to hide the member, and then neither is followed.
                if (refusals.mentionsRefused(it.key().get()) ||
                    refusals.mentionsRefused((*it).get())) {
                    hidden.insert(place + " " + it.key()->strRep().c_str());
                } else {
                    follow(it.key());
                    follow(*it);
                }
            }
        }
    }
}

} // namespace Simulation
