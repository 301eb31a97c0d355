/*
 * Turns linear progress into eased progress with closed-form curves, and turns text names into
 * those curves. evaluate picks the formula by enum value and keeps no state; the helpers above it
 * hold the curves that need several pieces or fixed ends. The in-variants of bounce and elastic
 * are the out-variant turned about the centre, 1 - f(1 - t), and their in-out variants join two
 * half-size copies at t = 0.5. Progress is not clamped on entry, so callers pass 0..1.
 */
#include "engine/tween/easing.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr int kPunchSwings = 3;

// Four parabolas that meet at 1. Since n is d squared, the first reaches 1 at t = 1/d; each later
// one is centred between its contact points and lifted so its edges touch 1 again. The second
// bottoms out at 0.75 for t = 1.5/d, and at its edges gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // The ends are pinned because the formula just misses 1: at t = 1 it gives 1 + 2^-10 *
    // sin(1110 degrees), about 1.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float inElastic(float t) { return 1 - outElastic(1 - t); }

}  // namespace

float evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return outElastic(t);
        case Ease::InOutElastic: return t < 0.5f ? inElastic(2 * t) / 2 : (1 + outElastic(2 * t - 1)) / 2;
        case Ease::Punch:
            if (t <= 0 || t >= 1) return 0.0f;
            // The sine is damped linearly, so the first peak, at t = 1/12, is 11/12 and later ones
            // are lower.
            return (1 - t) * std::sin(2 * kPi * kPunchSwings * t);
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

std::optional<Ease> easeByName(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // The cast to unsigned char matters: std::tolower is undefined for negative values other
        // than EOF, which a signed char can hold.
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Only a leading "ease" is dropped, so "easeOutBack" becomes "outback". A bare "ease" leaves
    // an empty key, which matches no entry.
    if (key.rfind("ease", 0) == 0) key.erase(0, 4);
    static const std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear},          {"insine", Ease::InSine},
        {"outsine", Ease::OutSine},        {"inoutsine", Ease::InOutSine},
        {"inquad", Ease::InQuad},          {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},    {"incubic", Ease::InCubic},
        {"outcubic", Ease::OutCubic},      {"inoutcubic", Ease::InOutCubic},
        {"inquart", Ease::InQuart},        {"outquart", Ease::OutQuart},
        {"inoutquart", Ease::InOutQuart},  {"inback", Ease::InBack},
        {"outback", Ease::OutBack},        {"backout", Ease::OutBack},
        {"backin", Ease::InBack},          {"inoutback", Ease::InOutBack},
        {"inbounce", Ease::InBounce},      {"outbounce", Ease::OutBounce},
        {"inoutbounce", Ease::InOutBounce}, {"inelastic", Ease::InElastic},
        {"outelastic", Ease::OutElastic},  {"inoutelastic", Ease::InOutElastic},
        {"punch", Ease::Punch},            {"elasticpunch", Ease::Punch},
        {"default", kDefaultEase},
    };
    for (const auto& [text, ease] : kNames) {
        if (key == text) return ease;
    }
    return std::nullopt;
}

}  // namespace engine
