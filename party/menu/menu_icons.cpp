/*
 * Paints the menu icons into an alpha mask in code and keeps one finished sprite per icon. get()
 * calls draw(), which composes an icon from a Canvas's shapes; these all end in paint(), which
 * tests sample points and either adds to the mask or cuts from it. sprite() then turns the mask
 * into a white texture. The order of shapes matters, because a cut affects only what was drawn
 * before it.
 */
#include "party/menu/menu_icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/texture.h"

namespace vorn {

namespace {

// Shapes are given as fractions of the square, so this can change without touching any
// coordinates.
constexpr int kSize = 96;

struct Point {
    float x;
    float y;
};

// A coverage mask drawn with a few shapes, in a 0..1 square with y downwards.
class Canvas {
public:
    Canvas() : alpha_(kSize * kSize, 0.0f) {}

    // Even-odd test: a point is inside when a line running right from it crosses an odd number of
    // edges, so the corners may go round either way.
    void polygon(const std::vector<Point>& points) {
        each([&](float x, float y) {
            bool inside = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Point a = points[i], b = points[j];
                // The first test passes only edges that span y, which also keeps level edges, and
                // with them a division by zero, out of the second.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        });
    }
    void rect(float x0, float y0, float x1, float y1) { polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    void circle(float cx, float cy, float r) {
        each([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    }
    // A band of a ring from angle a0 to a1 (radians, 0 to the right, counter-clockwise on screen).
    void arc(float cx, float cy, float r, float width, float a0, float a1) {
        // dy is flipped because y runs downwards. atan2 returns -pi to pi, so a0 must be below a1
        // and a band cannot run across the left-hand direction.
        each([&](float x, float y) {
            const float dx = x - cx, dy = cy - y;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            return std::abs(d - r) <= width / 2 && angle >= a0 && angle <= a1;
        });
    }
    void line(Point a, Point b, float width) {
        const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
        // Half the width, at right angles to the line: from (0, 0) to (1, 0) with width 0.2 this
        // is (0, 0.1). The two ends must differ, as the length is a divisor.
        const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
        polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    void hole(float cx, float cy, float r) {
        erase([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    }
    // A slash across, cut out of what is there and then drawn, so it reads over the shape.
    void slash() {
        // The cut reaches about 0.07 to each side of the diagonal and the line drawn next only
        // 0.04, which leaves a clear gap of about 0.03 along both edges.
        erase([&](float x, float y) { return std::abs((x - 0.14f) - (y - 0.14f)) < 0.1f && x > 0.06f && x < 0.94f; });
        line({0.14f, 0.14f}, {0.86f, 0.86f}, 0.08f);
    }

    std::shared_ptr<engine::Sprite> sprite() const {
        // Every channel starts at 255 and only the alpha is replaced, so the pixels are white even
        // where they are transparent and take any tint.
        std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
        for (int i = 0; i < kSize * kSize; ++i) rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha_[i] * 255));
        return engine::Sprite::fromTexture(engine::Texture::fromPixels(kSize, kSize, std::move(rgba)));
    }

private:
    // Sixteen samples per pixel: 8 hits give a coverage of 0.5, which sprite() stores as 128.
    static constexpr int kSamples = 4;

    template <class Inside>
    void each(Inside inside) {
        // The larger value wins rather than the sum, so overlapping shapes never go above full
        // coverage.
        paint(inside, [](float& alpha, float coverage) { alpha = std::max(alpha, coverage); });
    }
    template <class Inside>
    void erase(Inside inside) {
        // A fully covered pixel drops to 0; one covered by a quarter keeps at most 0.75.
        paint(inside, [](float& alpha, float coverage) { alpha = std::min(alpha, 1.0f - coverage); });
    }
    template <class Inside, class Apply>
    void paint(Inside inside, Apply apply) {
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                int hits = 0;
                for (int s = 0; s < kSamples * kSamples; ++s) {
                    // Samples sit in the middle of a 4 by 4 grid: sample 5 is column 1, row 1, so
                    // 0.375 of a pixel in from both sides.
                    const float x = (px + (s % kSamples + 0.5f) / kSamples) / kSize;
                    const float y = (py + (s / kSamples + 0.5f) / kSamples) / kSize;
                    if (inside(x, y)) ++hits;
                }
                if (hits) apply(alpha_[py * kSize + px], static_cast<float>(hits) / (kSamples * kSamples));
            }
        }
    }

    std::vector<float> alpha_;
};

// Each stem's right edge meets its head's outermost point: 0.32 + 0.13 = 0.45 and 0.72 + 0.13 =
// 0.85.
void note(Canvas& c) {
    c.circle(0.32f, 0.74f, 0.13f);
    c.circle(0.72f, 0.66f, 0.13f);
    c.rect(0.38f, 0.2f, 0.45f, 0.74f);
    c.rect(0.78f, 0.12f, 0.85f, 0.66f);
    c.polygon({{0.38f, 0.2f}, {0.85f, 0.12f}, {0.85f, 0.26f}, {0.38f, 0.34f}});
}

void speaker(Canvas& c, bool waves) {
    c.rect(0.12f, 0.38f, 0.3f, 0.62f);
    c.polygon({{0.3f, 0.38f}, {0.54f, 0.18f}, {0.54f, 0.82f}, {0.3f, 0.62f}});
    if (!waves) return;
    // In radians, so the waves open about 52 degrees above and below the horizontal.
    const float half = 0.9f;
    c.arc(0.5f, 0.5f, 0.2f, 0.07f, -half, half);
    c.arc(0.5f, 0.5f, 0.34f, 0.07f, -half, half);
}

Canvas draw(MenuIcons::Icon icon) {
    Canvas c;
    using Icon = MenuIcons::Icon;
    switch (icon) {
        case Icon::Arrows:
            c.polygon({{0.06f, 0.5f}, {0.4f, 0.2f}, {0.4f, 0.8f}});
            c.polygon({{0.94f, 0.5f}, {0.6f, 0.2f}, {0.6f, 0.8f}});
            break;
        case Icon::Slide:
            c.rect(0.08f, 0.46f, 0.92f, 0.54f);
            c.circle(0.62f, 0.5f, 0.16f);
            c.polygon({{0.08f, 0.5f}, {0.2f, 0.38f}, {0.2f, 0.62f}});
            c.polygon({{0.92f, 0.5f}, {0.8f, 0.38f}, {0.8f, 0.62f}});
            break;
        case Icon::Tilt:
            // A phone turned on its side, with the swing of the turn above it.
            c.polygon({{0.22f, 0.42f}, {0.76f, 0.3f}, {0.84f, 0.66f}, {0.3f, 0.78f}});
            c.arc(0.5f, 0.62f, 0.44f, 0.06f, 0.75f, 2.4f);
            c.polygon({{0.16f, 0.14f}, {0.3f, 0.34f}, {0.1f, 0.34f}});
            break;
        case Icon::MusicOn: note(c); break;
        case Icon::MusicOff:
            note(c);
            c.slash();
            break;
        case Icon::FxOn: speaker(c, true); break;
        case Icon::FxOff:
            speaker(c, false);
            c.slash();
            break;
        case Icon::Gear:
            // Eight spokes, 45 degrees apart, reach 0.42 from the centre; the disc of 0.3 covers
            // their inner part and leaves the teeth. The hole comes last because it has to cut
            // through both.
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
                c.line({0.5f, 0.5f}, {0.5f + std::cos(a) * 0.42f, 0.5f + std::sin(a) * 0.42f}, 0.14f);
            }
            c.circle(0.5f, 0.5f, 0.3f);
            c.hole(0.5f, 0.5f, 0.12f);
            break;
        case Icon::Question:
            // Runs from nearly straight down, over the right and the top, to the left, leaving the
            // hook open at the lower left.
            c.arc(0.5f, 0.34f, 0.18f, 0.09f, -1.4f, 3.14f);
            c.rect(0.46f, 0.5f, 0.55f, 0.66f);
            c.circle(0.505f, 0.8f, 0.065f);
            break;
    }
    return c;
}

}  // namespace

std::shared_ptr<engine::Sprite> MenuIcons::get(Icon icon) {
    static std::map<Icon, std::shared_ptr<engine::Sprite>> cache;
    // The first request inserts an empty pointer, which the reference then fills in place; later
    // requests get the same sprite.
    auto& sprite = cache[icon];
    if (!sprite) sprite = draw(icon).sprite();
    return sprite;
}

}  // namespace vorn
