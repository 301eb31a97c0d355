#pragma once
// The one random source of the game. Seedable, so a test or a replay draws the same values.
// The draws are computed here, not by the standard library's distributions, so the same
// seed gives the same values on every platform.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    static void seed(std::uint32_t seed);
    // Evenly from 0 to 1, both included.
    static float value();
    // Evenly from `min` to `max`, both included.
    static float range(float min, float max);
    // Evenly from `min` to `max` − 1; `min` when `max` <= `min`.
    static int rangeExclusive(int min, int max);
    // Evenly from `min` to `max`, both included; `min` when `max` < `min`.
    static int rangeInclusive(int min, int max);
    static bool chance(float probability) { return value() < probability; }
    static std::uint32_t nextBits();

    template <class T>
    static void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            std::swap(items[i], items[rangeInclusive(0, i)]);
        }
    }
    // A uniformly chosen element; the list must not be empty.
    template <class T>
    static const T& pick(const std::vector<T>& items) {
        return items[rangeExclusive(0, static_cast<int>(items.size()))];
    }
};

}  // namespace engine
