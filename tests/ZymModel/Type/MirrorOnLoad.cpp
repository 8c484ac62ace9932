// A library for the loader. As it loads, it mirrors a controller that refers to a later collection
// of its own root, and prints whether that arrived.

#include <support/MemoryPipe.h>
#include <support/Trees.h>

#include <cstdio>

namespace {

using namespace Support;

[[gnu::constructor]] void mirror() {
    auto const here = FanController::configFactory("controllers");
    auto const there = FanController::configFactory("controllers");
    here->fanControllerIs("c", "model", addDescriptor(*here, "bus", nullptr), Fru::GenerationId(1));
    LinkPair links;
    links.first.publish(here);
    links.second.mirror(there);
    links.settle();

    auto const copy = there->fanController("c");
    bool const arrived = copy && copy->ivroDesc() && copy->ivroDesc() == there->ivroDesc("bus");
    std::puts(arrived ? "arrived" : "missing");
}

} // namespace
