// The works inside one process.

#include "Harness.h"
#include "Keys.h"

#include <chrono>
#include <vector>

namespace Bench {
namespace {

using Op = Zym::GenericIf::AttributeOp;

/// One effective change, heard by so many observers.
template <class Subject, unsigned observers>
void change(State& state) {
    auto const entity = Subject::memberOf(*Subject::newRoot());
    std::vector<Zym::Ptr<Subject>> counters;
    while (counters.size() != observers)
        counters.push_back(observe<Subject>(entity));

    unsigned changes = 0;
    for (auto _ : state)
        Subject::change(*entity, ++changes);

    bool ok = Subject::isAtChange(*entity, changes) && entity->version() == changes;
    for (auto const& counter : counters)
        ok = ok && counter->heard == operations(state);
    verify(state, ok, "a change was lost");
}
BENCHMARK(change<OfPlain, 0>)->Name("change0/zelmo");
BENCHMARK(change<OfPlain, 1>)->Name("change1/zelmo");
BENCHMARK(change<OfSlotConfig, 1>)->Name("change1SlotConfig/zelmo");
BENCHMARK(change<OfSlotStatus, 1>)->Name("change1SlotStatus/zelmo");
BENCHMARK(change<OfControllerConfig, 1>)->Name("change1ControllerConfig/zelmo");
BENCHMARK(change<OfPlain, 8>)->Name("change8/zelmo");
BENCHMARK(change<OfSlotConfig, 8>)->Name("change8SlotConfig/zelmo");
BENCHMARK(change<OfSlotStatus, 8>)->Name("change8SlotStatus/zelmo");
BENCHMARK(change<OfControllerConfig, 8>)->Name("change8ControllerConfig/zelmo");

/// Looks an attribute up by name, reads it as a boxed value and unboxes that.
void reflectRead(State& state) {
    constexpr unsigned resets = 4200;
    auto const status = Zym::make<ControllerStatus>("controller", nullptr);
    status->resetCountIs(resets);
    auto const reflected = Zym::box(status);
    Zym::String8 const name = "resetCount";

    std::uint64_t sum = 0;
    for (auto _ : state)
        sum += Zym::unbox<unsigned>(
            reflected->attributeOp({reflected->attributeId(name), Op::read}, nullptr, nullptr));

    verify(state, sum == resets * operations(state), "a read gave the wrong value");
}
BENCHMARK(reflectRead)->Name("reflectRead/zelmo");

/// Boxes a value, looks an attribute up by name and makes one change.
void reflectWrite(State& state) {
    auto const status = Zym::make<ControllerStatus>("controller", nullptr);
    auto const reflected = Zym::box(status);
    Zym::String8 const name = "resetCount";

    unsigned value = 0;
    for (auto _ : state)
        reflected->attributeOp({reflected->attributeId(name), Op::write}, nullptr,
                               Zym::box(++value));

    verify(state, status->resetCount() == value && status->version() == value, "a write was lost");
}
BENCHMARK(reflectWrite)->Name("reflectWrite/zelmo");

/// Makes a slot of `name` in `config`, which holds `population` others, finds it and deletes it.
void churnOne(State& state, Hardware::Fan::Config& config, Zym::Name const& name,
              unsigned population) {
    std::uint64_t found = 0;
    for (auto _ : state) {
        config.slotConfigIs(name);
        found += config.slotConfig(name) != nullptr;
        config.slotConfigDel(name);
    }

    verify(state, found == operations(state) && config.slotConfig().size() == population,
           "a slot was not found or not deleted");
}

/// Among so many slots: makes one more, finds it by name and deletes it by name.
template <unsigned population>
void churn(State& state) {
    auto const config = Hardware::Fan::configFactory("fans");
    auto const heapBefore = heapBytes();
    for (unsigned slot = 0; slot < population; ++slot)
        config->slotConfigIs(slotName(slot));
    state.counters["bytesPerSlot"] = (heapBytes() - heapBefore) / population;
    auto const name = slotName(population);

    churnOne(state, *config, name, population);
}
BENCHMARK(churn<1'000>)->Name("churn/zelmo");
BENCHMARK(churn<100'000>)->Name("churn100k/zelmo");

/// The same among slots of the names given, all of one length: one hash, or each its own. Filling
/// the collection is timed too, per slot.
template <unsigned population, auto names>
void churnNamed(State& state) {
    auto const& chosen = names();
    auto const config = Hardware::Fan::configFactory("fans");
    auto const start = std::chrono::steady_clock::now();
    for (unsigned slot = 0; slot < population; ++slot)
        config->slotConfigIs(chosen[slot]);
    std::chrono::duration<double, std::nano> const filling =
        std::chrono::steady_clock::now() - start;
    state.counters["fillNsPerSlot"] = filling.count() / population;
    auto const& name = chosen[population];

    churnOne(state, *config, name, population);
}
BENCHMARK(churnNamed<1'000, namesOfManyHashes>)->Name("churnLongNames/zelmo");
BENCHMARK(churnNamed<1'000, namesOfOneHash>)->Name("churnColliding/zelmo");
BENCHMARK(churnNamed<100'000, namesOfManyHashes>)->Name("churnLongNames100k/zelmo");
BENCHMARK(churnNamed<100'000, namesOfOneHash>)->Name("churnColliding100k/zelmo");

} // namespace
} // namespace Bench
