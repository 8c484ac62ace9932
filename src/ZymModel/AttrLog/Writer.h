#pragma once

// Records, and the wire form of the values in them.

#include <Zym/NboAttrLog/StreamAdapter.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Value/Scalar.h>

namespace Zym::AttrLog {

/// What stands for `value` in a record: for a reference, the id that the peer knows its entity by.
template <class T>
decltype(auto) onWire(Ptr<NboAttrLog::Out> const& out, T const& value) {
    if constexpr (isPtr<T>)
        return value ? value->entityId(out, true, true, true) : std::uint64_t{0};
    else if constexpr (std::is_enum_v<T>)
        return static_cast<int>(value);
    else if constexpr (std::is_same_v<T, Name>)
        return String8(value);
    else
        return value;
}

/// Writes the values of the attributes `A`, each read through its counting accessor.
template <class Owner, class... A>
void writeValues(Ptr<NboAttrLog::Out> const& out, Owner& owner, Model::List<A...>) {
    ((out << onWire(out, A::read(owner))), ...);
}

template <class... A>
constexpr bool hasReference(Model::List<A...>) {
    return (isPtr<typename A::Value> || ...);
}

template <class Payload>
void writeRecord(Ptr<NboAttrLog::Out> const& out, NboAttrLog::MsgHeader const& header,
                 Payload payload) {
    out->nextHeaderIs(header);
    out << NboAttrLog::Out::beginPayload;
    payload();
    out << NboAttrLog::Out::endRecord;
}

/// Writes a record that holds `values`. They go to their wire form before the record is opened, so
/// an entity that must be made known first does not interrupt it.
template <class... Values>
void writeValuesRecord(Ptr<NboAttrLog::Out> const& out, NboAttrLog::MsgHeader const& header,
                       Values const&... values) {
    auto const write = [&](auto const&... wire) {
        writeRecord(out, header, [&] { (out << ... << wire); });
    };
    write(onWire(out, values)...);
}

/// The header of a record of attribute `id` whose payload is one `T`, or varies in size.
template <class T = void>
NboAttrLog::MsgHeader headerOf(StreamAdapter const& sa, AttributeId id) noexcept {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, unsigned>)
        return {
            .entityId = sa.entityId(), .attributeId = id, .sizeVaries = 0, .fixedSize = sizeof(T)};
    else
        return {.entityId = sa.entityId(), .attributeId = id};
}

} // namespace Zym::AttrLog
