#include <ZymModel/Type/Registration.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zym::Model {

namespace {

std::vector<std::string> namespacesOf(std::string_view qualifiedName) {
    constexpr std::string_view separator = "::";
    std::vector<std::string> namespaces;
    for (std::size_t end = 0; (end = qualifiedName.find(separator)) != std::string_view::npos;) {
        namespaces.emplace_back(qualifiedName.substr(0, end));
        qualifiedName.remove_prefix(end + separator.size());
    }
    return namespaces;
}

void makeDescriptors(std::span<RegisteredType const> types) {
    std::vector<RegisteredType> sorted(types.begin(), types.end());
    std::sort(sorted.begin(), sorted.end(),
              [](auto const& a, auto const& b) { return a.qualifiedName < b.qualifiedName; });
    for (auto const& type : sorted)
        type.descriptor();
}

} // namespace

void announceSchema(std::span<RegisteredType const> types, bool& done) {
    if (done)
        return;
    auto const reactor = IntrospectionReactor::global();
    if (!reactor->active())
        return;
    done = true; // First: making a descriptor comes back here.
    makeDescriptors(types);

    std::vector<std::string> open;
    auto const enter = [&](std::vector<std::string> namespaces) {
        if (namespaces == open)
            return;
        for (auto depth = open.size(); depth != 0; --depth)
            reactor->handleScopeExit();
        open = std::move(namespaces);
        for (auto const& name : open)
            reactor->handleNameSpace(name.c_str());
    };
    for (auto const& type : types) {
        if (type.announce) {
            enter(namespacesOf(type.qualifiedName));
            type.announce(*reactor);
        }
    }
    enter({});
}

void registerByName(std::span<RegisteredType const> types) {
    for (auto const& type : types) {
        ZymType::typeNodeIs(type.descriptor(), type.qualifiedName);
        if (type.keepAttributes)
            type.keepAttributes();
    }
}

} // namespace Zym::Model
