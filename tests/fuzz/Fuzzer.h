#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace Fuzz {

inline void require(bool holds, char const* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

/// Adds an input to the corpus that ZELMO_SEED_CORPUS names, if it names one.
inline void addSeed(std::string_view input) {
    static int seeds = 0;
    if (char const* const corpus = std::getenv("ZELMO_SEED_CORPUS"))
        std::ofstream(std::string(corpus) + "/seed" + std::to_string(seeds++), std::ios::binary)
            << input;
}

} // namespace Fuzz
