// Directories, and the paths that lead from them to entities.

#include <Zym/Dir.h>
#include <Zym/GenericIf.h>

#include <string>
#include <vector>

namespace Zym {

namespace {

constexpr char separator = '/';
constexpr std::string_view escapedSeparator = "%2F";
constexpr std::string_view escapedPercent = "%25";

std::string plain(std::string_view step) { return std::string(step); }

std::string escaped(std::string_view step) {
    std::string text;
    for (char const c : step) {
        if (c == separator)
            text += escapedSeparator;
        else if (c == '%')
            text += escapedPercent;
        else
            text += c;
    }
    return text;
}

/// The steps of a path, with their escapes undone.
std::vector<std::string> stepsOf(std::string_view path) {
    std::vector<std::string> steps(1);
    while (!path.empty()) {
        std::size_t consumed = 1;
        if (path.starts_with(escapedSeparator) || path.starts_with(escapedPercent)) {
            steps.back() += path.starts_with(escapedPercent) ? '%' : separator;
            consumed = escapedPercent.size();
        } else if (path.front() == separator) {
            steps.emplace_back();
        } else {
            steps.back() += path.front();
        }
        path.remove_prefix(consumed);
    }
    return steps;
}

/// A member's name will not do for every collection: sensors have none.
String8 keyText(Entity const& member) {
    auto const key = member.fwkType()->keyOf(member, true);
    return key && key->type() != Name::_fwkType() ? key->strRep() : String8(member.name());
}

std::string pathOf(Entity const& entity, std::string (*spell)(std::string_view)) {
    auto const parent = entity.parent();
    if (!parent)
        return spell(entity.name());
    auto const above = pathOf(*parent, spell) + separator;
    if (narrow<Dir>(parent))
        return above + spell(entity.name());
    return above + spell(parent->attributeString(entity.parentAttrId())) + separator +
           spell(keyText(entity));
}

} // namespace

String8 Entity::fullName() const { return pathOf(*this, plain); }

String8 Entity::uriPath() const { return pathOf(*this, escaped); }

Dir* Dir::root() {
    static Dir* const root = [] {
        auto* const dir = new Dir(Name());
        dir->referencesLeak();
        return dir;
    }();
    return root;
}

Ptr<Entity> Dir::resolve(std::string_view path) {
    auto const steps = stepsOf(path);
    if (steps.size() < 2 || !steps.front().empty())
        return nullptr;

    Ptr<Entity> entity = root();
    for (auto step = steps.begin() + 1; entity && step != steps.end(); ++step) {
        if (auto const dir = narrow<Dir>(entity)) {
            auto const entry = dir->entry(*step);
            entity = entry ? entry->entity() : nullptr;
        } else {
            auto const& collection = *step;
            if (++step == steps.end())
                return nullptr;
            entity = entity->fwkType()->childOf(*entity, collection, *step);
        }
    }
    return entity;
}

Dir::~Dir() {
    for (auto const& [name, entry] : entries_)
        entry->entity()->parentIs(nullptr);
}

Ptr<Dir::Entry> Dir::entryIs(Ptr<Entity> const& entity) {
    if (ValidPtr(entity)->parent())
        throwRangeException("only an entity without a parent can be filed in a directory");
    for (Ptr<Entity> above = this; above; above = above->parent())
        if (above == entity)
            throwRangeException("a directory cannot be filed in itself");
    auto entry = make<Entry>(entity);
    entries_.newMember(entry);
    entity->parentIs(this);
    return entry;
}

Ptr<Entity> Dir::entryDel(Name const& name) {
    auto const removed = entry(name);
    if (!removed)
        return nullptr;
    entries_.deleteMember(removed.get());
    removed->entity()->parentIs(nullptr);
    return removed->entity();
}

} // namespace Zym
