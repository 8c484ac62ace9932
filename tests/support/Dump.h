#pragma once

#include <ZymModel/Generic/Box.h>

#include <Zym/Dir.h>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace Support {

/// Trees as text, with all that they refer to. It goes by the descriptors and the generic
/// interfaces alone, so it can forget no attribute. Entities are numbered as they are met, so equal
/// texts also agree on which references name the same object.
class Dump {
public:
    /// Parts of trees that a dump leaves out: attributes as "path attribute", and members of a
    /// collection as "path attribute key".
    using Hidden = std::set<std::string>;

    template <class Roots>
    static std::string of(Roots const& roots, Hidden const& hidden = {}) {
        Dump dump(hidden);
        for (auto const& root : roots)
            dump.describe(Zym::box(root, true));
        for (; !dump.unvisited_.empty(); dump.unvisited_.pop_front())
            dump.visit(*dump.unvisited_.front());
        return std::move(dump.text_);
    }

    /// Names an entity by its keys or names from its root, as any copy of the trees names it.
    static std::string pathOf(Zym::Entity const& entity) {
        auto const parent = entity.parent();
        if (!parent || Zym::narrow<Zym::Dir>(parent))
            return std::string(entity.fwkType()->name().view()) + " " + entity.name().c_str();
        auto const key = entity.fwkType()->keyOf(entity, true);
        return pathOf(*parent) + "/" + parent->attributeString(entity.parentAttrId()).c_str() +
               "[" + (key ? key->strRep().c_str() : entity.name().c_str()) + "]";
    }

private:
    explicit Dump(Hidden const& hidden) : hidden_(hidden) {}

    bool isHidden(std::string const& part) const { return hidden_.contains(part); }

    void visit(Zym::GenericIf& entity) {
        text_ += "#" + std::to_string(numbers_[entity.obj()]) + " " +
                 entity.type()->name().c_str() + "\n";
        for (auto const& attr : entity.type()->attributeQ()) {
            auto const flags = attr->flags().first;
            if ((flags & (Zym::AttrAccess::notifying | Zym::AttrAccess::constructorArgument)) == 0)
                continue; // Nothing else is mirrored.
            text_ += std::string("  ") + attr->name().c_str() + " =";
            auto const place = hidden_.empty() ? std::string()
                                               : pathOf(*entity.obj()) + " " + attr->name().c_str();
            if (!attr->keyType())
                text_ +=
                    isHidden(place)
                        ? std::string(" ~")
                        : " " + describe(entity.attributeOp({attr->id(), 0}, nullptr, nullptr));
            else
                for (auto it = entity.attributeIteratorConst(attr->id()); it; ++it)
                    if (hidden_.empty() || !isHidden(place + " " + it.key()->strRep().c_str()))
                        text_ += " " + describe(it.key()) + ":" + describe(*it);
            text_ += "\n";
        }
    }

    std::string describe(Zym::Ptr<Zym::GenericIf> const& any) {
        if (!any)
            return "null";
        if (!any->obj())
            return describeValue(*any);
        auto const [at, isNew] = numbers_.emplace(any->obj(), numbers_.size());
        if (isNew)
            unvisited_.push_back(any);
        return "#" + std::to_string(at->second);
    }

    static std::string describeValue(Zym::GenericIf const& value) {
        if (value.type() == Zym::Builtin<Zym::String8>::_fwkType()) {
            auto const& text = *static_cast<Zym::String8 const*>(value.voidPtrIs(value.type()));
            if (text.size() > 80)
                return std::to_string(text.size()) + " bytes with hash " +
                       std::to_string(text.hash());
        }
        return std::string(value.strRep().view());
    }

    Hidden const& hidden_;
    std::string text_;
    std::map<Zym::Entity const*, std::size_t> numbers_;
    std::deque<Zym::Ptr<Zym::GenericIf>> unvisited_;
};

} // namespace Support
