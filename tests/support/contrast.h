#pragma once
// How well one colour reads on another: the contrast of their relative luminances (sRGB), from
// 1 (none) to 21. 4.5 is the usual floor for small text. `over` lays a translucent colour on
// what lies behind it.
#include <algorithm>
#include <cmath>

#include "engine/core/color.h"

namespace vorn::test {

inline float luminance(engine::Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float contrast(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline engine::Color over(engine::Color top, engine::Color below) {
    const float a = top.a;
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

}  // namespace vorn::test
