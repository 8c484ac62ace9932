#pragma once

#include <Zym/ZymType.h>
#include <ZymModel/Entity/Attribute.h>

#include <array>

namespace Zym::Model {

/// The descriptors of `E`'s own attributes, looked up once when the library loads. They stay null
/// if the type was never announced.
template <class E>
class ZYM_API KeptAttributes {
public:
    static void lookUp() {
        forEach(OwnAttributes<E>(), []<class A>(A) {
            kept_[indexOf<A>(OwnAttributes<E>())] = E::_fwkType()->type_Attr()->attr(A::name).get();
        });
    }

    template <class A>
    static ZymAttr const* of() noexcept {
        return kept_[indexOf<A>(OwnAttributes<E>())];
    }

private:
    static inline std::array<ZymAttr const*, OwnAttributes<E>::size> kept_{};
};

} // namespace Zym::Model
