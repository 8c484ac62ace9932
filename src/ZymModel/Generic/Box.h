#pragma once

// Between typed values and the generic interfaces that carry them.

#include <Zym/GenericIf.h>
#include <ZymModel/Value/TypeOf.h>

namespace Zym {

/// An interface over a copy of `value`; for a `Ptr`, over the entity, or null. That of a const
/// entity is always const.
template <class T>
Ptr<GenericIf> box(T const& value, bool isConst = false) {
    if constexpr (!isPtr<T>)
        return Model::descriptorOf<T>()->genericIf(static_cast<void const*>(&value), isConst);
    else if constexpr (std::is_const_v<typename T::element_type>)
        return ZymType::genericIf(value.get());
    else
        return ZymType::genericIf(static_cast<PtrInterface*>(value.get()), isConst);
}

/// The `T` that `interface` carries, or its `GenericIf::TypeException`. A null interface is a null
/// `Ptr`; for any other `T` it is refused, with `what` as the exception's text.
template <class T, class Interface>
T unbox(Ptr<Interface> const& interface, char const* what = "null") {
    if constexpr (isPtr<T>) {
        void* const entity = interface ? interface->voidPtrIs(Model::descriptorOf<T>()) : nullptr;
        return static_cast<Model::Target<T>*>(static_cast<Entity*>(entity));
    } else {
        if (!interface)
            GenericIf::throwTypeException(what);
        return *static_cast<T const*>(interface->voidPtrIs(Model::descriptorOf<T>()));
    }
}

} // namespace Zym
