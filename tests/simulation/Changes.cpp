#include <simulation/Changes.h>

namespace Simulation {

using namespace Zym;
using Op = GenericIf::AttributeOp;

namespace {

bool instantiates(ZymAttr const& attr) {
    return (attr.flags().second & AttrNature::instantiating) != 0;
}

void collect(Ptr<Entity> const& entity, std::vector<Ptr<Entity>>& all) {
    all.push_back(entity);
    Ptr<GenericIf> any;
    for (auto const& attr : entity->fwkType()->attributeQ()) {
        if (!instantiates(*attr))
            continue;
        if (!any)
            any = box(entity);
        for (auto it = any->attributeIteratorConst(attr->id()); it; ++it)
            collect((*it)->obj(), all);
    }
}

/// An entity without a parent, of one of the types that no collection owns.
Ptr<Entity> looseEntity(ZymType const& type, Name const& name) {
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

void Changes::changeOne(std::span<Ptr<Entity> const> roots) {
    auto const& root = roots[random_.below(roots.size())];

    std::vector<Ptr<Entity>> all;
    collect(root, all);
    auto entity = all[random_.below(all.size())];

    if (random_.oneIn(8))
        held_.push_back(entity);
    keepFew(held_);
    if (!held_.empty() && random_.oneIn(8))
        entity = held_[random_.below(held_.size())];
    all.clear();

    std::vector<ZymAttr const*> changeable;
    for (auto const& attr : entity->fwkType()->attributeQ())
        if ((attr->flags().first & AttrAccess::notifying) != 0)
            changeable.push_back(attr.get());
    if (changeable.empty())
        return;
    // Often several times running: a string changes in mid-transfer, a member is made again.
    auto const& attr = *changeable[random_.below(changeable.size())];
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
    auto const id = static_cast<std::uint8_t>(1 + random_.below(2));
    Ptr<Entity> child = controller->fanConfig(Hardware::FanController::FanId(id));
    if (!child)
        child = random_.oneIn(2) ? Ptr<Entity>(Support::addFan(*controller, id))
                                 : Support::addPin(*controller, id);
    if (isNew)
        root.fanControllerNotify(name);
    if (random_.oneIn(3)) {
        held_.push_back(std::move(child));
        keepFew(held_);
    }
}

void Changes::driveController() {
    Name const name = random_.among({"a", "c"});
    auto const seen = std::exchange(lastSeen_, trees_.controllers->fanController(name));
    trees_.controllerStates->fanControllerDel(name);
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
    collect(trees_.roots()[random_.below(4)], all);
    return all[random_.below(all.size())];
}

void Changes::remember(Ptr<Entity> entity) {
    remembered_.push_back(std::move(entity));
    keepFew(remembered_);
}

// What is let go of dies last, for its observers may come back here.

void Changes::keepFew(Entities& entities) {
    if (entities.size() <= 3)
        return;
    auto const at = entities.begin() + random_.below(entities.size());
    auto const dropped = std::move(*at);
    entities.erase(at);
}

void Changes::forget() {
    std::tuple const dropped(std::move(held_), std::move(remembered_), std::move(lastSeen_));
}

void Changes::change(GenericIf& entity, ZymAttr const& attr) {
    auto const& valueType = *attr.valueType();
    if (attr.keyType() && random_.oneIn(3)) {
        entity.attributeOp({attr.id(), Op::remove}, anyOf(*attr.keyType()), nullptr);
    } else if (instantiates(attr)) {
        instantiate(entity, attr);
    } else if (&valueType == Builtin<String8>::_fwkType()) {
        entity.attributeOp({attr.id(), Op::write}, nullptr, box(anyText(longStrings_)));
    } else {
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
        if (attr.constructorArgNameQ()[i] == attr.keyAttrName())
            key = argument;
    }
    if (random_.oneIn(2))
        owner.attributeOp({attr.id(), Op::remove}, key, nullptr);
    try {
        owner.attributeOp({attr.id(), Op::write}, nullptr, make<GenericIf::List_>(arguments));
    } catch (NameInUseException const&) {
    }
}

Changes::Any Changes::anyOf(ZymType const& type) {
    if (type.typeFlags().isEntity)
        return anyEntity(type);
    unsigned const number = 1 + random_.below(2);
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
    return type.genericIf(valueToStrep(number), false);
}

Changes::Any Changes::anyEntity(ZymType const& type) {
    if (random_.oneIn(5))
        return nullptr;
    auto candidates = held_;
    candidates.insert(candidates.end(), remembered_.begin(), remembered_.end());
    for (auto const& root : trees_.roots())
        collect(root, candidates);
    std::erase_if(candidates, [&](auto const& entity) { return entity->fwkType() != &type; });
    if (candidates.empty() || random_.oneIn(4)) {
        auto const loose = looseEntity(type, random_.among({"x", "y"}));
        if (loose && random_.oneIn(2))
            held_.push_back(loose);
        return box(loose);
    }
    return box(candidates[random_.below(candidates.size())]);
}

String8 Changes::anyText(bool mayBeLong) {
    auto const size =
        mayBeLong && !random_.oneIn(3) ? 30'000 + random_.below(400'000) : random_.below(2);
    return std::string(size, random_.among({'p', 'q'}));
}

} // namespace Simulation
