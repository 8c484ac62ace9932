// zelmo_loader SIBLINGS LIBRARY recording|inactive|none
//
// Loads the library under such an introspection reactor, unloads it, and prints what there is to
// see.

#include <Zym/GenericIf.h>
#include <Zym/IntrospectionReactor.h>

#include <dlfcn.h>

#include <iostream>

using namespace Zym;

namespace {

/// Prints a line for each announcement.
class Recorder : public IntrospectionReactor {
public:
    // Counts every query in `asked`, which is mutable because this override is const. The answer
    // is still the base class's, as set through activeIs().
    bool active() const override {
        ++asked;
        return IntrospectionReactor::active();
    }
    // A name space pushes a null type, so its scope later closes with a bare "end" and no summary.
    void handleNameSpace(char const* name) override { open("namespace " + String8(name), nullptr); }
    void handleType(Ptr<ZymType const> const& type, Ptr<ZymType const> const& base) override {
        open("type " + String8(type->name()) + (base ? " : " + String8(base->name()) : String8()),
             type.get());
    }
    // Pops before it indents, so that "end" lines up with the line that opened the scope. It
    // relies on an earlier open() for each exit, as back() needs a non-empty vector.
    void handleScopeExit() override {
        auto const* const type = scopes_.back();
        scopes_.pop_back();
        std::cout << indent() << "end";
        if (type)
            summarise(*type);
        std::cout << '\n';
    }
    // Leaves its line open on both paths; handleAttrContextExit() ends it. An attribute whose name
    // the base type already has gets only "inherited" and its name, without id, flags or
    // arguments.
    void handleAttr(Ptr<ZymAttr> const& attr) override {
        if (attr->owner()->baseType()->type_Attr()->attr(attr->name())) {
            std::cout << indent() << "inherited " << attr->name();
            return;
        }
        print("owning", *attr);
        std::cout << " by " << attr->keyAttrName() << (attr->keyAttr() ? "!" : "")
                  << (attr->namedByKey() ? " named" : "");
        printArguments(*attr);
    }
    void handleAttrContextExit() override { std::cout << '\n'; }
    // The base class makes the attribute first, so the line shows the attribute as made, not the
    // parameters as passed. Unlike handleAttr(), it ends its line itself.
    Ptr<ZymAttr> defNoninstantiatingAttr(Ptr<ZymType> const& owner, Name name,
                                         Ptr<ZymType> const& valueType, Ptr<ZymType> const& keyType,
                                         ZymAttr::AttrFlags const& flags,
                                         ZymAttr::ZymAttrIntrospectionFlags roles,
                                         AttributeId id) override {
        auto attr = IntrospectionReactor::defNoninstantiatingAttr(owner, name, valueType, keyType,
                                                                  flags, roles, id);
        print("def", *attr);
        std::cout << '\n';
        return attr;
    }

    mutable int asked = 0;

private:
    std::string indent() const { return std::string(scopes_.size(), ' '); }
    // Prints before it pushes, so the heading stands at the outer depth and all that follows, up
    // to the matching exit, is one space deeper.
    void open(String8 const& line, ZymType const* type) {
        std::cout << indent() << line << '\n';
        scopes_.push_back(type);
    }
    void print(char const* how, ZymAttr const& attr) const {
        std::cout << indent() << how << ' ' << attr.id() << ' ' << attr.name() << ' '
                  << attr.valueType()->name();
        if (attr.keyType())
            std::cout << '[' << attr.keyType()->name() << ']';
        std::cout << format(" %08x %08x %x", attr.flags().first, attr.flags().second,
                            attr.introspectionFlags().value());
    }
    // Serves attributes and types alike, as both have the two queues. They are read in parallel,
    // so there must be a type for each name.
    static void printArguments(auto const& described) {
        for (std::size_t i = 0; i < described.constructorArgNameQ().size(); ++i)
            std::cout << ' ' << described.constructorArgNameQ()[i] << '='
                      << described.constructorArgTypeQ()[i];
    }
    // Continues the "end" line. Each part brings its own leading space, so parts that are absent
    // leave no gap.
    static void summarise(ZymType const& type) {
        auto const& flags = type.typeFlags();
        std::cout << (flags.isEntity ? " entity" : "") << (flags.isValue ? " value" : "")
                  << (flags.isEnumType ? " enum" : "")
                  << (flags.hasGenericIfSupport ? " generic" : "");
        printArguments(type);
        if (type.defaultCollection())
            std::cout << " default " << type.defaultCollection()->name();
    }

    std::vector<ZymType const*> scopes_;
};

} // namespace

// Returns 2 for a wrong number of arguments and 1 if a library cannot be loaded or closed. The
// final line is printed only if both steps worked.
int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    std::string_view const mode = argv[3];
    // Loaded before the recorder is installed, so that what the siblings announce stays out of the
    // transcript.
    if (!dlopen(argv[1], RTLD_NOW)) // The siblings, which announce themselves too.
        return 1;

    auto const recorder = make<Recorder>();
    // "recording" installs an active recorder, "none" installs none, and any other word, such as
    // "inactive", installs one that answers no. Both settings must be in place before the second
    // dlopen(), which is when the library announces itself.
    recorder->activeIs(mode == "recording");
    IntrospectionReactor::global()->installedIs(mode == "none" ? nullptr : recorder);
    void* const library = dlopen(argv[2], RTLD_NOW);
    if (!library || dlclose(library) != 0)
        return 1;
    // Comes after the load, so it cannot alter what the library announced. In "none" mode the
    // recorder is still not installed.
    recorder->activeIs(true);

    auto const* const type = ZymType::typeNode("Hardware::Fan::Config");
    // The operands of << are evaluated from left to right, so `asked` is read before attributeQ()
    // and newEntity() run. The new entity is a temporary that lives to the end of the statement,
    // long enough for strRep().
    std::cout << "asked " << recorder->asked << ", attributes " << type->attributeQ().size()
              << ", made " << ZymType::genericIf(type->newEntity("root", nullptr).get())->strRep()
              << '\n';
}
