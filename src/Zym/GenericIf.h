#pragma once

#include <Zym/ZymType.h>

#include <functional>
#include <memory>
#include <vector>

namespace Zym {

/// Reflective access to one entity or value, for code that knows only descriptors, names and ids.
/// Keys, values and results are generic interfaces too. Descriptors make them: see `ZymType`.
class ZYM_API GenericIf : public PtrInterface::Notifiee {
public:
    /// What to do, and to which attribute.
    struct AttributeOp {
        enum OpId : std::int32_t {
            read = 0, ///< Of a collection: the member with the given key.
            memberCount = 1,
            modificationCount = 2,
            contains = 3,
            equals = 100, ///< Compares a whole value with the one given as key.
            write = 128,  ///< Of an instantiating collection: builds a member from a list.
            remove = 129,
        };

        AttributeOp(AttributeId id, std::int32_t op) noexcept
            : attributeId(id), opId(static_cast<OpId>(op)) {}
        bool isWrite() const noexcept { return opId >= write; }

        AttributeId attributeId;
        OpId opId;
    };

    class AttributeIteratorConst;
    class IteratorState;
    class List;
    class List_;

    // The message of each of these is just the name of what was refused, except that a write
    // through a const interface says "attempting to modify a const instance".

    /// A key, a value or an argument is missing or of the wrong type.
    class TypeException : public Exception {
        using Exception::Exception;
    };
    /// A write through a const interface.
    class ConstException : public Exception {
        using Exception::Exception;
    };
    /// A key where none belongs.
    class BadIndexAttrException : public Exception {
        using Exception::Exception;
    };
    /// An argument list that is too long.
    class UnknownArgException : public Exception {
        using Exception::Exception;
    };
    class UnknownAttrException : public Exception {
        using Exception::Exception;
    };
    class OpNotSupportedException : public Exception {
    public:
        OpNotSupportedException(String8 attribute, std::int32_t op) noexcept
            : Exception(std::move(attribute)), opId(op) {}
        std::int32_t opId;
    };

    [[noreturn]] static void throwTypeException(String8 const& text);
    [[noreturn]] static void throwConstException(String8 const& text);
    [[noreturn]] static void throwBadIndexAttrException(String8 const& text);
    [[noreturn]] static void throwUnknownArgException(String8 const& text);
    [[noreturn]] static void throwUnknownAttrException(String8 const& text);
    [[noreturn]] static void throwOpNotSupportedException(String8 const& text, std::int32_t op,
                                                          bool);

    bool isConst() const noexcept { return isConst_; }
    virtual ZymType* type() const = 0;
    /// The address of the value or entity, seen as `type`; any other type raises `TypeException`.
    virtual void* voidPtrIs(Ptr<ZymType const> const& type) const = 0;
    /// The entity; null for a value, and for an interface over no entity.
    virtual Entity* obj() const { return nullptr; }
    /// The text form.
    virtual String8 strRep() const = 0;
    /// A new interface over the same entity, or over a copy of the value. It has no listener.
    virtual Ptr<GenericIf> clone() = 0;
    Ptr<GenericIf const> clone() const { return const_cast<GenericIf*>(this)->clone(); }

    /// Raises `UnknownAttrException` for a name that neither the type nor a base has registered.
    virtual AttributeId attributeId(String8 name) const;
    /// Empty for an id that the type does not have.
    virtual String8 attributeString(AttributeId id) const;
    /// Answers null for a write, an absent member and a null reference. A call that is refused
    /// for its form changes nothing. But writing a member that exists applies its settings in the
    /// order of the arguments, and those before a parameter that differs stay applied when that
    /// raises `NameInUseException`.
    virtual Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                                       Ptr<GenericIf> const& value);

    /// An iterator at the first member of a collection.
    virtual AttributeIteratorConst attributeIteratorConst(AttributeId id) const;
    /// An iterator at the member with `key`; at its end if there is none.
    virtual AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                             Ptr<GenericIf const> const& key) const;
    // The steps of an iterator, which its own operations call. All are harmless at the end.
    virtual Ptr<GenericIf> attributeIterator_iterObj(AttributeIteratorConst const& it);
    virtual Ptr<GenericIf> attributeIterator_iterObj(AttributeIteratorConst const& it) const;
    virtual void attributeIterator_iterInc(AttributeIteratorConst const& it) const;
    virtual Ptr<GenericIf> attributeIterator_iterKey(AttributeIteratorConst const& it) const;
    virtual std::unique_ptr<IteratorState>
    attributeIterator_iterClone(AttributeIteratorConst const& it) const;
    virtual bool attributeIterator_nonNull(AttributeIteratorConst const& it) const;
    virtual void attributeIterator_iterDel(AttributeIteratorConst const& it) const;

    /// Hears that an attribute changed. `key` names the member of a collection; it is null for a
    /// single attribute, and for a collection of which any member may have changed.
    using Listener = std::function<void(AttributeId id, Ptr<GenericIf> const& key)>;
    enum class Delivery {
        atOnce, ///< Inside the mutator.
        /// In `runDeferred()`. Several changes of a collection are then reported as one without a
        /// key, and changes of several attributes as a change of every single attribute.
        deferred,
    };
    /// Sets the one listener of an entity's interface, or none. For another, `clone()` it.
    virtual void listenerIs(Listener listener, Delivery delivery = Delivery::atOnce);
    /// Replays the notifications that have been deferred up to now, and answers for how many
    /// interfaces. What a listener throws leaves this call; the other interfaces stay pending.
    static std::size_t runDeferred();

protected:
    explicit GenericIf(bool isConst) noexcept : isConst_(isConst) {}

    /// The first check of `attributeOp`.
    void refuseWriteIfConst(AttributeOp const& op) const {
        if (op.isWrite() && isConst_)
            throwConstException("attempting to modify a const instance");
    }

private:
    bool isConst_;
};

/// Where an iterator stands in one collection. It keeps the collection's entity alive.
class ZYM_API GenericIf::IteratorState {
public:
    virtual ~IteratorState() = default;
    virtual std::unique_ptr<IteratorState> clone() const = 0;
    virtual bool atEnd() const = 0;
    // These three are not called at the end.
    virtual void advance() = 0;
    virtual Ptr<GenericIf> key() const = 0;
    virtual Ptr<GenericIf> value(bool isConst) const = 0;
};

/// Walks a collection in hash order. The collection may change between two steps.
class GenericIf::AttributeIteratorConst {
public:
    /// Without a state it is at its end.
    AttributeIteratorConst(Ptr<GenericIf const> owner, AttributeId id,
                           std::unique_ptr<IteratorState> state) noexcept
        : owner_(std::move(owner)), id_(id), state_(std::move(state)) {}
    AttributeIteratorConst(AttributeIteratorConst const& other)
        : AttributeIteratorConst(other.owner_, other.id_,
                                 other.owner_->attributeIterator_iterClone(other)) {}
    AttributeIteratorConst& operator=(AttributeIteratorConst other) noexcept {
        std::swap(owner_, other.owner_);
        std::swap(id_, other.id_);
        std::swap(state_, other.state_);
        return *this;
    }
    ~AttributeIteratorConst() { owner_->attributeIterator_iterDel(*this); }

    AttributeId attributeId() const noexcept { return id_; }
    explicit operator bool() const { return owner_->attributeIterator_nonNull(*this); }
    /// These two answer null at the end. The key is always const.
    Ptr<GenericIf> key() const { return owner_->attributeIterator_iterKey(*this); }
    Ptr<GenericIf> operator*() const { return owner_->attributeIterator_iterObj(*this); }
    AttributeIteratorConst& operator++() {
        owner_->attributeIterator_iterInc(*this);
        return *this;
    }

private:
    friend class GenericIf;

    Ptr<GenericIf const> owner_;
    AttributeId id_;
    mutable std::unique_ptr<IteratorState> state_;
};

/// Constructor arguments, in order. A null element stands for a null reference.
class ZYM_API GenericIf::List : public std::vector<Ptr<GenericIf const>> {
public:
    using vector::vector;
    static ZymType* _fwkType();
};

/// The interface over a `List`.
class ZYM_API GenericIf::List_ final : public GenericIf {
public:
    explicit List_(List elements, bool isConst = false) noexcept
        : GenericIf(isConst), elements_(std::move(elements)) {}

    using GenericIf::clone;
    ZymType* type() const override { return List::_fwkType(); }
    void* voidPtrIs(Ptr<ZymType const> const& type) const override;
    String8 strRep() const override;
    Ptr<GenericIf> clone() override { return make<List_>(elements_, isConst()); }

private:
    List elements_;
};

} // namespace Zym
