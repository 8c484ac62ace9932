#pragma once

#include "support/Records.h"
#include "support/Trees.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace OutputTest {

using namespace Support;
using testing::IsEmpty;
using Zym::EntityId;
using Zym::NboAttrLog::Demuxer;
using Zym::NboAttrLog::Out;
namespace Controller = Hardware::FanController;
namespace Flag = Zym::Flag;

using Records = std::vector<Record>;

/// A record whose payload may vary in size. A deletion has the collection's id negated.
inline Record record(EntityId to, Zym::AttributeId id, std::string const& payload) {
    return {to, id, payload};
}

/// A record whose header gives the size of its payload.
inline Record fixedRecord(EntityId to, Zym::AttributeId id, std::string const& payload) {
    return {to, id, payload, 0, static_cast<std::uint32_t>(payload.size())};
}

inline Record announcementOf(EntityId parent, Zym::AttributeId collection,
                             std::string const& arguments, EntityId child) {
    return {parent, collection, arguments + bytesOf(child), announcement};
}

/// The soft limit of a buffer that any one record fills.
inline constexpr std::size_t oneRecord = 1;

/// The sending end of a link, whose records the test takes in place of a transport.
class Sender {
public:
    explicit Sender(std::size_t softLimit = Out::defaultSoftLimit)
        : demuxer(make<Demuxer>(Zym::NboAttrLog::Side::first, softLimit)), out(demuxer->out()) {}
    Sender(Sender const&) = delete;
    Sender& operator=(Sender const&) = delete;
    ~Sender() { demuxer->close(); }

    /// What has been written so far; no flow gets a turn.
    Records written() { return takeRecords(*out); }
    /// The same, and all that the flows can send.
    Records drained() {
        auto all = written();
        while (demuxer->drain()) {
            if (all.size() > 100'000)
                throw std::runtime_error("the flows never end");
            std::ranges::move(written(), std::back_inserter(all));
        }
        return all;
    }
    /// What the flows send until the buffer is full.
    Records turn() {
        demuxer->drain();
        return written();
    }

    /// Publishes `root`, and discards its records.
    template <class E>
    Ptr<E> synced(Ptr<E> root, Zym::Zym_BitSet bits = {}) {
        demuxer->publish(root, bits);
        drained();
        return root;
    }
    template <class E>
    Ptr<typename E::ZymNboAttrLogSa> adapter(Ptr<E> const& entity) const {
        return Zym::narrow<typename E::ZymNboAttrLogSa>(entity->zymNboAttrLogSa(out));
    }
    template <class E>
    EntityId id(Ptr<E> const& entity) const {
        return Zym::ValidPtr(adapter(entity))->entityId();
    }
    /// Takes up the room of a `oneRecord` buffer, until `unstall()`.
    void stall() {
        out->nextHeaderIs({});
        out->commitRecord();
    }
    /// Fails the test if anything has been written in the meantime.
    void unstall() { EXPECT_EQ(written(), Records(1)); }

    Ptr<Demuxer> const demuxer;
    Ptr<Out> const out;
};

inline Controller::ExpectedFanRpmRange range(unsigned char pwm, unsigned rpm = 1000) {
    return {pwm, rpm, rpm + 1, rpm + 2, rpm + 3};
}

inline Record rangeRecord(EntityId fan, std::uint8_t pwm, unsigned rpm = 1000) {
    return record(fan, 269, bytesOf(pwm, rpm, rpm + 1, rpm + 2, rpm + 3));
}

/// A fan of no controller, with a range for each of `pwms`. The keys 0, 2, 1, 3 are in hash order.
inline Ptr<Controller::FanConfig> loneFan(std::initializer_list<unsigned char> pwms = {}) {
    unsigned char const none = 0;
    auto fan = make<Controller::FanConfig>("1", "fan", Controller::FanId(1),
                                           Controller::FanConfigGroupId(0), 0U, none, nullptr,
                                           nullptr, false, none, none, nullptr);
    for (auto const pwm : pwms)
        fan->expectedFanRpmRangeIs(range(pwm));
    return fan;
}

/// The records of attribute `id` of `entity`, deletions and markers included.
inline Records about(Records records, EntityId entity, Zym::AttributeId id) {
    std::erase_if(records,
                  [&](Record const& r) { return r.to != entity || std::abs(r.attribute) != id; });
    return records;
}

} // namespace OutputTest
