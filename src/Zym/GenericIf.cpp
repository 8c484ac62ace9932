/*
 * Supplies the defaults of reflective access, on which a derived interface falls back for what it
 * does not serve itself. Names and ids are resolved through the type descriptors, and an attribute
 * operation that gets this far ends in an exception. Iterator steps come from
 * `AttributeIteratorConst`, which forwards them to its owner, and go on to the iterator's state
 * unless that is at its end.
 */
#include <Zym/GenericIf.h>
#include <Zym/Text.h>

#include <string>

namespace Zym {

void GenericIf::throwTypeException(String8 const& text) { throw TypeException(text); }
void GenericIf::throwConstException(String8 const& text) { throw ConstException(text); }
void GenericIf::throwBadIndexAttrException(String8 const& text) {
    throw BadIndexAttrException(text);
}
void GenericIf::throwUnknownArgException(String8 const& text) { throw UnknownArgException(text); }
void GenericIf::throwUnknownAttrException(String8 const& text) { throw UnknownAttrException(text); }
void GenericIf::throwOpNotSupportedException(String8 const& text, std::int32_t op, bool) {
    throw OpNotSupportedException(text, op);
}

namespace {

/// Refuses an operation that reached the end of the line: no class of `interface` served it.
[[noreturn]] void refuse(GenericIf const& interface, AttributeId id, std::int32_t op) {
    // An empty name means that the type lacks the id, so the message names the type. Otherwise the
    // attribute exists and just the operation is refused.
    auto const name = interface.attributeString(id);
    if (name.empty())
        GenericIf::throwUnknownAttrException(interface.type()->name());
    GenericIf::throwOpNotSupportedException(name, op, false);
}

} // namespace

// Searches from the type up through its bases. The first match wins, so a derived type's attribute
// hides one of the same name in a base.
AttributeId GenericIf::attributeId(String8 name) const {
    Name const key(name);
    // A type that was never announced has not taken over its base's attributes.
    for (ZymType const* owner = type(); owner; owner = owner->baseType())
        if (auto const attr = owner->type_Attr()->attr(key))
            return attr->id();
    throwUnknownAttrException(key);
}

String8 GenericIf::attributeString(AttributeId id) const {
    for (auto const& attr : type()->attributeQ())
        if (attr->id() == id)
            return attr->name();
    return {};
}

Ptr<GenericIf> GenericIf::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const&,
                                      Ptr<GenericIf> const&) {
    // Comes first, so that a write through a const interface raises `ConstException` even where
    // the id is unknown.
    refuseWriteIfConst(op);
    refuse(*this, op.attributeId, op.opId);
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorConst(AttributeId id) const {
    refuse(*this, id, AttributeOp::read);
}

GenericIf::AttributeIteratorConst
GenericIf::attributeIteratorKeyConst(AttributeId id, Ptr<GenericIf const> const&) const {
    refuse(*this, id, AttributeOp::read);
}

// A missing state counts as the end too, so the steps below may use `state_` once this holds.
bool GenericIf::attributeIterator_nonNull(AttributeIteratorConst const& it) const {
    return it.state_ && !it.state_->atEnd();
}

Ptr<GenericIf> GenericIf::attributeIterator_iterObj(AttributeIteratorConst const& it) {
    return attributeIterator_nonNull(it) ? it.state_->value(isConst()) : nullptr;
}

Ptr<GenericIf> GenericIf::attributeIterator_iterObj(AttributeIteratorConst const& it) const {
    // The cast does not touch the flag behind `isConst()`, so a const interface still asks its
    // state for a const value.
    return const_cast<GenericIf*>(this)->attributeIterator_iterObj(it);
}

Ptr<GenericIf> GenericIf::attributeIterator_iterKey(AttributeIteratorConst const& it) const {
    return attributeIterator_nonNull(it) ? it.state_->key() : nullptr;
}

void GenericIf::attributeIterator_iterInc(AttributeIteratorConst const& it) const {
    if (attributeIterator_nonNull(it))
        it.state_->advance();
}

std::unique_ptr<GenericIf::IteratorState>
GenericIf::attributeIterator_iterClone(AttributeIteratorConst const& it) const {
    // The copy gets a state of its own, so advancing one iterator leaves the other where it
    // stands.
    return it.state_ ? it.state_->clone() : nullptr;
}

void GenericIf::attributeIterator_iterDel(AttributeIteratorConst const& it) const {
    it.state_.reset();
}

void GenericIf::listenerIs(Listener, Delivery) { throwTypeException(type()->name()); }

void* GenericIf::List_::voidPtrIs(Ptr<ZymType const> const& type) const {
    if (type != List::_fwkType())
        throwTypeException(List::_fwkType()->name());
    return const_cast<List*>(&elements_);
}

// An empty list gives `[]`, and elements with the texts `a` and `b` give `[a, b]`.
String8 GenericIf::List_::strRep() const {
    std::string text;
    for (auto const& element : elements_) {
        text += text.empty() ? "" : ", ";
        text += (element ? element->strRep() : valueToStrep(Ptr<Entity>())).view();
    }
    return "[" + text + "]";
}

} // namespace Zym
