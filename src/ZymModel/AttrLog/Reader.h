#pragma once

#include <Zym/NboAttrLog/Demuxer.h>
#include <ZymModel/Entity/Attribute.h>
#include <ZymModel/Value/Scalar.h>
#include <ZymModel/Value/TypeOf.h>

#include <tuple>

namespace Zym::AttrLog {

/// Reads typed values from a record, with the checks that their types ask of what a peer sends.
class Reader {
public:
    /// `adapter` is the one that the record is addressed to, if any.
    explicit Reader(NboAttrLog::In& in, StreamAdapter const* adapter = nullptr) noexcept
        : in_(in), adapter_(adapter) {}

    template <class T>
    T next() {
        if constexpr (std::is_same_v<T, bool>)
            return in_.nextbool();
        else if constexpr (std::unsigned_integral<T>)
            return in_.next<T>();
        else if constexpr (std::is_same_v<T, double>)
            return in_.nextdouble();
        else if constexpr (std::is_same_v<T, String8> || std::is_same_v<T, Name>)
            return in_.nextString();
        else if constexpr (Model::Enumeration<T>)
            return static_cast<T>(nextEnumerator(Model::enumTable<T>));
        else if constexpr (ScalarType<T>)
            return nextScalar<T>();
        else if constexpr (isPtr<T>)
            return nextReference<Model::Target<T>>();
        else
            return T(&in_, StreamBogon());
    }

    /// The values of the attributes `A`, read in order.
    template <class... A>
    std::tuple<typename A::Value...> arguments(Model::List<A...>) {
        return {next<typename A::Value>()...};
    }

    /// Passes over what `next` reads, without any of its checks.
    template <class T>
    void skip() {
        if constexpr (std::is_same_v<T, String8> || std::is_same_v<T, Name>) {
            in_.skip(in_.nextU32());
        } else if constexpr (ScalarType<T>) {
            skip<typename T::Representation>();
        } else if constexpr (isPtr<T>) {
            in_.skip(sizeof(std::uint64_t));
        } else if constexpr (Model::Enumeration<T>) {
            in_.skip(sizeof(std::uint32_t));
        } else {
            static_assert(std::is_arithmetic_v<T>,
                          "no announcement has a value of a form of its own");
            in_.skip(sizeof(T));
        }
    }
    template <class... A>
    void skip(Model::List<A...>) {
        (skip<typename A::Value>(), ...);
    }

    /// Tells the adapter's message channel, if it has one, what its input is doing.
    void channelModeIs(MsgChannel::Mode mode) const noexcept {
        if (adapter_ && adapter_->msgChannel())
            adapter_->msgChannel()->modeIs(mode);
    }

private:
    /// A number that this end has no enumerator for is counted, and passed on as it is.
    std::uint32_t nextEnumerator(Model::EnumTable const& table) {
        auto const number = in_.nextU32();
        auto* const demuxer = adapter_ ? adapter_->streamDemuxer() : in_.demuxer();
        if (number >= table.enumerators.size() && demuxer)
            demuxer->unknownEnumsInc(1);
        return number;
    }

    template <class T>
    T nextScalar() {
        auto const number = next<typename T::Representation>();
        if constexpr (requires { T::rangeError; }) {
            if (std::cmp_less(number, T::min) || std::cmp_greater(number, T::max))
                throwRangeException(T::rangeError);
        }
        return T(number);
    }

    template <class E>
    Ptr<E> nextReference() {
        auto entity = in_.nextEntity<E>();
        channelModeIs(MsgChannel::receiving);
        return entity;
    }

    NboAttrLog::In& in_;
    StreamAdapter const* adapter_;
};

} // namespace Zym::AttrLog
