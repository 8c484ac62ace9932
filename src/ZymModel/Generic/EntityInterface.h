#pragma once

#include <Zym/GenericIfEntity.h>
#include <ZymModel/Entity/Relay.h>
#include <ZymModel/Generic/Iteration.h>

namespace Zym::Generic {

/// What the generic interface of `E` adds to `Base`. That is either `GenericIfEntity`, or the
/// interface of `E`'s base type, where that type is of the same library.
template <class E, class Base>
class EntityInterface : public Model::RelayOwner<E, typename E::GenericIf_, Base> {
    using Self = typename E::GenericIf_;
    using Parent = Model::RelayOwner<E, Self, Base>;
    using Iterator = GenericIf::AttributeIteratorConst;

    static constexpr bool extendsBase = !std::is_same_v<Base, GenericIfEntity>;
    /// The attributes of a base type from another library are served by an interface of that type,
    /// but are heard and replayed here.
    static constexpr bool delegatesToBase = Model::Derived<E> && !extendsBase;
    using Heard = decltype(select(
        std::conditional_t<extendsBase, Model::OwnAttributes<E>, Model::EveryAttribute<E>>(),
        Model::isNotifying));

public:
    /// A new root, from a list that holds its name.
    static Ptr<GenericIf> genericIfListConstructor(Ptr<GenericIf const> const& list) {
        auto const arguments = unpack(Model::ConstructorArguments<E>(), elementsOf(list.get()),
                                      Model::shortName(Model::qualifiedNameOf<E>()));
        return box(std::apply(E::Schema::factory, arguments));
    }

    ZymType* type() const override { return E::_fwkType(); }

    void notifierIs(Ptr<PtrInterface const> const& notifier) override {
        if (notifier && !narrow<E const>(notifier))
            GenericIf::throwTypeException(E::_fwkType()->name());
        Parent::notifierIs(notifier);
    }

    Ptr<GenericIf> attributeOp(Op const& op, Ptr<GenericIf const> const& key,
                               Ptr<GenericIf> const& value) override {
        this->refuseWriteIfConst(op);
        // Counted, since a listener may rebind this interface or drop it.
        auto const owner = [this] { return Ptr<E>(static_cast<E*>(&this->entity())); };
        Ptr<GenericIf> result;
        if (visitById(Model::OwnAttributes<E>(), op.attributeId, [&]<class A>(A) {
                result = operate<A>({op.opId, key, value, this->isConst()}, owner);
            }))
            return result;
        if constexpr (delegatesToBase)
            return this->baseGenericIf()->attributeOp(op, key, value);
        else
            return Base::attributeOp(op, key, value);
    }

    Iterator attributeIteratorConst(AttributeId id) const override { return iterate(id, nullptr); }
    Iterator attributeIteratorKeyConst(AttributeId id,
                                       Ptr<GenericIf const> const& key) const override {
        return iterate(id, &key);
    }

    void handleNotification(ActivityConfig* config) override {
        auto const pending = this->pendingAttributeId();
        auto const step = [&]<class A>(A) { replay<A>(pending == AttrId::allAsWhole); };
        this->pendingAttributeIdIs(AttrId::none);
        if (visitById(Heard(), pending, step))
            return;
        this->pendingAttributeIdIs(pending);
        Base::handleNotification(config);
        if (pending == AttrId::all || pending == AttrId::allAsWhole)
            forEach(Heard(), step);
    }

    /// `on<Attr>()` of a single attribute.
    template <class A>
    void heard() {
        if (!this->zymOnAttribute(A::id, nullptr))
            this->onAttribute(A::id);
    }
    /// `on<Attr>(key)`
    template <class A>
    void heard(typename A::Key const& key) {
        auto& slots = slotsOf<A>();
        slots.*A::lastKey = key;
        if (!this->zymOnAttribute(A::id, &(slots.*A::changeCount)) && this->hasListener())
            this->onAttribute(A::id, box(key, this->isConst()));
    }

protected:
    EntityInterface(Ptr<E> const& entity, bool isConst) requires extendsBase
        : Parent(entity, isConst) {}
    EntityInterface(Ptr<E> const& /*entity*/, bool isConst) requires(!extendsBase)
        : Parent(isConst) {}

    /// The body of the constructor of `E`'s interface.
    void attach(Ptr<E> const& entity) {
        PtrInterface::ConstructionHold const hold(*this);
        this->adopt(
            Self::GenericIf_Adapter_::GenericIf_Adapter_Is(entity, static_cast<Self*>(this)));
        this->hearingRelay = this->zymRelay().get();
    }

private:
    template <class A>
    auto& slotsOf() const {
        return static_cast<typename A::Owner::NotifieeConst&>(*this->hearingRelay);
    }

    template <class A>
    void replay([[maybe_unused]] bool asWhole) {
        if constexpr (Model::AnyCollection<A>) {
            auto const key = slotsOf<A>().*A::lastKey;
            auto const changes = std::exchange(slotsOf<A>().*A::changeCount, 0);
            if (asWhole || changes > 1)
                this->onAttribute(A::id);
            else if (changes == 1)
                heard<A>(key);
        } else {
            heard<A>();
        }
    }

    Iterator iterate(AttributeId id, Ptr<GenericIf const> const* key) const {
        std::unique_ptr<GenericIf::IteratorState> state;
        auto const start = [&]<class A>(A) {
            state = startIteration<A>(this->notifier().get(), key);
        };
        if (!visitById(select(Model::EveryAttribute<E>(), Model::isCollection), id, start))
            return GenericIf::attributeIteratorConst(id);
        return {this, id, std::move(state)};
    }
};

} // namespace Zym::Generic
