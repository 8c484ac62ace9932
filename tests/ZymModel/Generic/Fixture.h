/*
 * Shared helpers for driving entities through the generic interface, by attribute name instead of
 * typed methods. A call resolves the name to an id and passes it on with an operation, a key and a
 * value, while the refusal helper turns the exception this may raise into text that a test can
 * compare. The listener helper collects the notices that such calls cause.
 */
#pragma once

#include <support/Test.h>

#include <Zym/GenericIfEntity.h>

namespace Support {

using Zym::box;
using Zym::GenericIf;
using Zym::unbox;
using Any = Ptr<GenericIf>;
using Op = GenericIf::AttributeOp;

// The name is resolved first, so an unknown one fails before the operation is looked at. The
// operation is a plain number to let tests pass unsupported ones.
inline Any call(Any const& target, char const* attribute, int op, Any const& key = nullptr,
                Any const& value = nullptr) {
    return target->attributeOp({target->attributeId(attribute), op}, key, value);
}

inline Any listOf(GenericIf::List elements) { return make<GenericIf::List_>(std::move(elements)); }
inline Any named(char const* name) { return box(Zym::Name(name)); }

/// The kind of exception that `work` raises, and its text.
template <class Work>
std::string refusalOf(Work work) {
    using namespace std::string_literals;
    // Exceptions of other types pass through to the test.
    try {
        work();
        return "none";
    } catch (GenericIf::TypeException const& error) {
        return "type "s + error.what();
    } catch (GenericIf::ConstException const& error) {
        return "const "s + error.what();
    } catch (GenericIf::BadIndexAttrException const& error) {
        return "index "s + error.what();
    } catch (GenericIf::UnknownArgException const& error) {
        return "argument "s + error.what();
    } catch (GenericIf::UnknownAttrException const& error) {
        return "attribute "s + error.what();
    } catch (GenericIf::OpNotSupportedException const& error) {
        return "op "s + error.what() + " " + std::to_string(error.opId);
    }
}

/// What the listener of an interface hears.
struct Heard {
    // The callback writes through this object's address, so the object must not move or die while
    // notices can still arrive. It holds the interface by raw pointer, as a counted one would make
    // the interface keep itself alive.
    Heard(Any const& any, GenericIf::Delivery delivery = GenericIf::Delivery::atOnce) {
        any->listenerIs(
            [this, any = any.get()](Zym::AttributeId id, Any const& key) {
                text += any->attributeString(id).view();
                text += (key ? "[" + key->strRep() + "] " : Zym::String8(" ")).view();
            },
            delivery);
    }
    // Empties the text as well, so the next call answers only what was heard since.
    std::string take() { return std::exchange(text, ""); }

    std::string text;
};

} // namespace Support

#define EXPECT_REFUSAL(statement, expected)                                                        \
    EXPECT_EQ(Support::refusalOf([&] { statement; }), expected)
