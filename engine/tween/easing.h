#pragma once
// Easing curves: progress 0..1 in, eased progress out (the back and elastic curves leave
// 0..1 on the way; every curve but Punch starts at 0 and ends at 1).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
    // Shakes toward the end value and settles back at the start: 0 at both ends.
    Punch,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate(Ease ease, float t);

// "out-back", "OutBack", "outBack" and "out_back" all name Ease::OutBack; "elastic-punch"
// names Punch. Empty for an unknown name.
std::optional<Ease> easeByName(std::string_view name);

}  // namespace engine
