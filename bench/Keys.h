#pragma once

// Keys that a hostile peer can choose, since the string hash is fixed, and ordinary keys of the
// same length beside them.

#include <Zym/String.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace Bench {

/// 2^17 names of one full hash, so that they share a bucket in a map of any size. Each step finds
/// two endings that collide after the names so far, and appends each to every one of them.
inline std::vector<Zym::Name> const& namesOfOneHash() {
    static auto const names = [] {
        std::vector<std::string> texts(1, "slot");
        std::mt19937_64 random(17);
        auto const ending = [&] {
            auto const bits = random();
            return std::string(reinterpret_cast<char const*>(&bits), sizeof bits);
        };
        while (texts.size() < (std::size_t{1} << 17)) {
            std::unordered_map<std::uint32_t, std::string> endings;
            for (;;) {
                auto candidate = ending();
                auto const [other, isNew] =
                    endings.emplace(Zym::Name(texts[0] + candidate).hash(), candidate);
                if (isNew || other->second == candidate)
                    continue;
                for (auto const& text : std::exchange(texts, {}))
                    texts.insert(texts.end(), {text + candidate, text + other->second});
                break;
            }
        }
        return std::vector<Zym::Name>(texts.begin(), texts.end());
    }();
    return names;
}

/// As many names as above, of their length, but each of its own hash.
inline std::vector<Zym::Name> const& namesOfManyHashes() {
    static auto const names = [] {
        auto const size = namesOfOneHash().front().size();
        std::mt19937_64 random(18);
        std::vector<Zym::Name> made;
        while (made.size() != namesOfOneHash().size()) {
            std::string text = "slot";
            while (text.size() < size)
                text += static_cast<char>('a' + random() % 26);
            made.emplace_back(text);
        }
        return made;
    }();
    return names;
}

/// So many names of each of the kinds below.
inline constexpr std::size_t trayNames = 4000;

/// Names of nine letters, "tray" and five more, whose hashes have their low 16 bits zero: they
/// share one bucket in a map of up to 65,536. The hash is followed byte by byte, and each name that
/// it yields is checked by the string's own.
inline std::vector<Zym::Name> findNamesWithLowBitsZero() {
    constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::uint32_t basis = 2166136261, prime = 16777619;
    auto const step = [](std::uint32_t hash, char byte) {
        return (hash ^ static_cast<unsigned char>(byte)) * prime;
    };
    std::string text = "tray";
    std::uint32_t prefix = basis;
    for (char const byte : text)
        prefix = step(prefix, byte);
    text.resize(9);

    std::vector<Zym::Name> names;
    auto const extend = [&](auto const& self, std::size_t at, std::uint32_t hash) -> void {
        for (char const letter : letters) {
            if (names.size() == trayNames)
                return;
            text[at] = letter;
            auto const next = step(hash, letter);
            if (at + 1 != text.size()) {
                self(self, at + 1, next);
            } else if (((next ^ next >> 16) & 0xffff) == 0) {
                Zym::Name name(text);
                if ((name.hash() & 0xffff) == 0)
                    names.push_back(name);
            }
        }
    };
    extend(extend, 4, prefix);
    return names;
}
inline std::vector<Zym::Name> const& namesWithLowBitsZero() {
    static auto const names = findNamesWithLowBitsZero();
    return names;
}

/// Names of nine letters, each in a bucket of its own in a map as large as they are many.
inline std::vector<Zym::Name> const& namesInSequence() {
    static auto const names = [] {
        std::vector<Zym::Name> made;
        for (std::size_t number = 0; number < trayNames; ++number)
            made.emplace_back("tray" + std::to_string(10'000 + number));
        return made;
    }();
    return names;
}

} // namespace Bench
