#pragma once

#include <cstddef>

namespace Support {

/// How often `operator new` has been called. A program that uses this is built with
/// Allocations.cpp.
std::size_t allocations();

template <class Work>
std::size_t allocationsOf(Work work) {
    auto const before = allocations();
    work();
    return allocations() - before;
}

} // namespace Support
