#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

namespace Simulation {

/// The same choices from one seed with every compiler and word size.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    unsigned below(std::size_t bound) { return static_cast<unsigned>(engine_() % bound); }
    bool oneIn(unsigned odds) { return below(odds) == 0; }
    template <class T>
    T among(std::initializer_list<T> choices) {
        return choices.begin()[below(choices.size())];
    }

private:
    std::mt19937 engine_;
};

} // namespace Simulation
