/*
 * Sends a string as a run of records, each continuing where the last stopped, and parks the
 * position in the adapter's flow when room or turn runs out.
 */
#include <ZymModel/AttrLog/SingleOutput.h>

namespace Zym::AttrLog {

namespace {

bool hasRoomForPiece(Sa const& sa) {
    auto const free = sa.nboAttrLogOut()->freeBytes();
    return sa.continueFlowOut() &&
           (sa.flowOut() ? free >= Out::maxMessageSize() : free > Out::stringReserve);
}

} // namespace

bool writePieces(Sa& sa, AttributeId id, String8::IteratorConst position) {
    auto const& out = sa.nboAttrLogOut();
    while (hasRoomForPiece(sa)) {
        try {
            writeRecord(out, headerOf(sa, id), [&] { out << position; });
        } catch (TooLargeException const&) {
            // Answering true lets `writeString` clear the dirty bit, so a value that is too large
            // does not stay owed.
            out->abandonRecord();
            sa.onNotificationException(id);
            return true;
        }
        if (position.atEnd())
            return true;
        if (!sa.flowOut()) // A long string takes its turns with the other flows.
            break;
    }
    if (auto* const flow = openFlow(sa, id))
        flow->valueIterIs(id, std::move(position));
    return false;
}

} // namespace Zym::AttrLog
