#pragma once

#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Generic/Box.h>

#include <tuple>

namespace Zym::Generic {

/// The elements of an argument list; `GenericIf::TypeException` if it is none. They are a copy,
/// since converting one of them may change the list.
ZYM_API GenericIf::List elementsOf(GenericIf const* list);

/// Converts the elements, in order, to the values of the parameters `A`. One that is missing is
/// refused with its parameter's name, and one too many with `owner`.
template <class... A>
std::tuple<typename A::Value...> unpack(Model::List<A...>, GenericIf::List const& elements,
                                        std::string_view owner) {
    auto next = elements.begin();
    auto const take = [&]<class Parameter>(Parameter) {
        if (next == elements.end())
            GenericIf::throwTypeException(Parameter::name);
        return unbox<typename Parameter::Value>(*next++, Parameter::name);
    };
    std::tuple<typename A::Value...> values{take(A())...};
    if (next != elements.end())
        GenericIf::throwUnknownArgException(owner);
    return values;
}

} // namespace Zym::Generic
