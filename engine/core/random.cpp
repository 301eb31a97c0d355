/*
 * Draws random numbers from one Mersenne Twister engine that lives for the whole process. Floats
 * and integers alike are worked out from nextBits, so a call of either kind advances the same
 * sequence and shifts what later calls return.
 */
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 engine(5489u);
    return engine;
}

}  // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

std::uint32_t Random::nextBits() { return static_cast<std::uint32_t>(generator()()); }

float Random::value() {
    // 24 bits fill a float's mantissa exactly, and dividing by 2^24 - 1 reaches 1 itself.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(nextBits() >> 8) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::rangeExclusive(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // With a span of 6 the limit is 4294967292: the top four draws are redrawn, which leaves
    // 715827882 draws for each remainder.
    std::uint64_t draw;
    do {
        draw = nextBits();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

int Random::rangeInclusive(int min, int max) {
    if (max < min) return min;
    // max + 1 would overflow here, so the range is drawn one lower and shifted back up. The full
    // int range has no room below and takes raw bits instead.
    if (max == INT32_MAX) {
        return min == INT32_MIN ? static_cast<int>(nextBits()) : rangeExclusive(min - 1, max) + 1;
    }
    return rangeExclusive(min, max + 1);
}

namespace {
// A new process draws from the default seed.
[[maybe_unused]] const bool kReset = ResetRegistry::add("Random", [] { Random::seed(5489u); });
}  // namespace

}  // namespace engine
