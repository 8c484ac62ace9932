/*
 * Replaces global operator new and delete with versions over malloc and free that count calls to
 * new, failed ones too.
 */
#include <support/Allocations.h>

#include <cstdlib>
#include <new>

namespace {
std::size_t count = 0;
}

std::size_t Support::allocations() { return count; }

void* operator new(std::size_t size) {
    ++count;
    // malloc(0) may return null, which would read as failure here.
    if (void* const memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
    ++count;
    return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
