#pragma once

// The reactors of single attributes.

#include <ZymModel/AttrLog/Guards.h>
#include <ZymModel/AttrLog/Writer.h>

#include <optional>

namespace Zym::AttrLog {

/// A string that can change is sent in pieces.
template <class A>
concept StreamedString = Model::NotifyingSingle<A> && std::is_same_v<typename A::Value, String8>;

template <class A>
void dirtyIs(Sa& sa, bool dirty) noexcept {
    if (auto* const flow = flowOf<A>(sa))
        flow->bits().bitIs(bitOf<A>, dirty);
}

/// Writes pieces from `position` on, as far as there is room, and answers whether that was all. If
/// not, the adapter's flow holds the position.
ZYM_API bool writePieces(Sa& sa, AttributeId id, String8::IteratorConst position);

/// `zymHandle<Attr>Serialize()`: answers whether the string needs nothing more for now.
template <StreamedString A>
bool writeString(Sa& sa) {
    if (auto const gate = enterReactor<A>(sa); gate != Gate::open)
        return gate != Gate::busy;

    auto const& flow = sa.flowOut();
    if (flow && !sa.hasFlag(Flag::inFlush)) {
        sa.prepareImmediateTransmission(A::id, true); // Aborts the transfer of an older value.
        dirtyIs<A>(sa, true);
        return false;
    }
    auto const saved = flow ? flow->takeResumePoint<String8::IteratorConst>(A::id) : std::nullopt;
    bool const done =
        writePieces(sa, A::id, saved ? *saved : String8::IteratorConst(A::read(*ownerOf<A>(sa))));
    dirtyIs<A>(sa, !done);
    return done;
}

/// `on<Attr>()`
template <Model::NotifyingSingle A>
void react(Sa& sa) {
    using Value = typename A::Value;
    if constexpr (StreamedString<A>) {
        writeString<A>(sa);
    } else if (enterReactor<A>(sa) == Gate::open) {
        if (!writesNow(sa, A::id, false))
            return dirtyIs<A>(sa, true);
        if (!sa.hasFlag(Flag::flowControlled))
            dirtyIs<A>(sa, false);

        auto const write = [&] {
            writeValuesRecord(sa.nboAttrLogOut(), headerOf<Value>(sa, A::id),
                              A::read(*ownerOf<A>(sa)));
        };
        if constexpr (!isPtr<Value>)
            write();
        else if (!writeOrBlock(sa, A::id, write))
            dirtyIs<A>(sa, true);
    }
}

} // namespace Zym::AttrLog
