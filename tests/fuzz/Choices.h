#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace Fuzz {

/// A fuzzer's input, read as a series of choices of one byte each. A zero makes the plainest
/// choice, and zeros follow the end.
class Choices {
public:
    explicit Choices(std::span<std::uint8_t const> input) : input_(input) {}

    std::uint8_t byte() { return position < input_.size() ? input_[position++] : 0; }
    unsigned below(std::size_t bound) { return static_cast<unsigned>(byte() % bound); }
    bool oneIn(unsigned odds) { return below(odds) == odds - 1; }
    template <class T>
    T among(std::initializer_list<T> choices) {
        return choices.begin()[below(choices.size())];
    }

    bool atEnd() const { return position == input_.size(); }
    std::size_t position = 0; ///< Whoever sets it back gets the same choices again.

private:
    std::span<std::uint8_t const> input_;
};

} // namespace Fuzz
