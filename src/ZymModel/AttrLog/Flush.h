#pragma once

// Draining a flow, attribute by attribute in the order of their ids.

#include <ZymModel/AttrLog/CollectionOutput.h>
#include <ZymModel/AttrLog/SingleOutput.h>

#include <array>
#include <span>

namespace Zym::AttrLog {

struct FlushStep {
    AttributeId id;
    /// Whether the attribute can be left half sent: a collection or a string.
    bool isResumable;
    /// Sends what is owed of it, and answers whether that is all for now.
    bool (*send)(Sa&);
};

/// Unblocks the adapter's flow, if it has one, and sends the abort markers that it owes.
ZYM_API void beginFlush(Sa& sa);

/// Takes the `steps` from the one for `start` on. Answers the attribute to go on with, or 0.
ZYM_API AttributeId flushFrom(Sa& sa, std::span<FlushStep const> steps, AttributeId start);

template <class A>
bool sendOwed(Sa& sa) {
    if constexpr (Model::AnyCollection<A>) {
        return writeCollection<A>(sa);
    } else {
        auto& flow = *flowOf<A>(sa);
        bool const dirty = flow.bits().has(bitOf<A>);
        if constexpr (StreamedString<A>) {
            return !(dirty || flow.hasValueIter(A::id)) || writeString<A>(sa);
        } else {
            if (dirty)
                callReactor<A>(sa);
            return true;
        }
    }
}

template <class E>
inline constexpr auto flushSteps = []<class... A>(Model::List<A...>) {
    return std::array<FlushStep, sizeof...(A)>{
        {{A::id, Model::AnyCollection<A> || StreamedString<A>, &sendOwed<A>}...}};
}(Logged<E>());

} // namespace Zym::AttrLog
