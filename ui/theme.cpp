/*
 * Draws the shared UI shapes in code and applies the theme's styles to buttons, tabs and fonts.
 * Each shape is a small function saying whether a point lies inside; a common sampler turns it
 * into a white texture with smooth alpha edges, which an image's colour can then tint. A shape is
 * made on first use and the same sprite is returned from then on, so a change to it would show
 * wherever it is used.
 */
#include "ui/theme.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/ui_factory.h"

namespace vorn {
namespace {

// White pixels whose alpha is the coverage of `inside(x, y)`, sampled 4x4 per pixel.
template <class Shape>
std::shared_ptr<engine::Texture> coverage(int size, Shape inside, bool withColour = false) {
    // All four channels start at 255 and only the alpha byte is written later, so even fully
    // transparent pixels stay white and filtering at the edges brings in no dark fringe.
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float hit = 0, shade = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // within the pixel.
                    const float fx = x + (sx + 0.5f) / 4.0f, fy = y + (sy + 0.5f) / 4.0f;
                    const float v = inside(fx, fy);
                    hit += v > 0 ? 1.0f : 0.0f;
                    shade += v;
                }
            }
            const size_t i = (static_cast<size_t>(y) * size + x) * 4;
            // Eight of sixteen samples inside give 0.5, stored as 128.
            const float a = hit / 16.0f;
            px[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            // Scales the coverage by the mean value of the samples that hit, so a fully covered
            // pixel whose samples return 0.25 gets alpha 64. The test on hit also avoids dividing
            // by zero outside the shape.
            if (withColour && hit > 0) {
                // The tail fades in alpha; colour stays white.
                px[i + 3] = static_cast<std::uint8_t>(std::lround(a * std::clamp(shade / hit, 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return engine::Texture::fromPixels(size, size, std::move(px), true);
}

}  // namespace

// The label child is named after the key and starts with the key as its text. Callers that need a
// translation find the child by that name, as the back button does.
engine::GameObject* Theme::button(engine::GameObject& parent, const char* name, std::string_view labelKey,
                                  const ButtonStyle& style) {
    const std::string label(labelKey);
    engine::GameObject* object =
        engine::UiFactory::button(parent, name, label, labelKey, style.fill, style.label, roundedRect());
    engine::UiFactory::rect(*object).setSizeDelta(style.size);
    auto* text = object->findChild(label)->getComponent<engine::Text>();
    text->fontSize = style.fontSize;
    if (style.bold) text->font = boldFont();
    return object;
}

void Theme::markTab(engine::GameObject& tab, bool selected) {
    if (auto* face = tab.getComponent<engine::Image>()) face->setColor(selected ? tabSelected : tabIdle);
    markTabLabel(tab, selected);
}

void Theme::markTabLabel(engine::GameObject& tab, bool selected) {
    // Looks at direct children only; a label nested deeper keeps its colour.
    for (engine::GameObject* child : tab.children()) {
        if (auto* label = child->getComponent<engine::Text>()) label->setColor(selected ? tabSelectedLabel : tabIdleLabel);
    }
}

std::shared_ptr<engine::Sprite> Theme::roundedRect() {
    static auto sprite = [] {
        static constexpr int size = 64;
        static constexpr float r = 24.0f;
        auto texture = coverage(size, [](float x, float y) {
            // Clamping gives the nearest point of an inner square from 24 to 40. At (4, 4) that is
            // (24, 24), about 28.3 away and so outside the corner; at (32, 1) it is (32, 24), 23
            // away and inside.
            const float cx = std::clamp(x, r, size - r), cy = std::clamp(y, r, size - r);
            return std::hypot(x - cx, y - cy) <= r ? 1.0f : 0.0f;
        });
        // The slice borders equal the corner radius, so stretching the sprite leaves the corners
        // undistorted.
        return engine::Sprite::fromTexture(texture, {r, r, r, r});
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> Theme::circle() {
    static auto sprite = [] {
        static constexpr int size = 64;
        auto texture = coverage(size, [](float x, float y) {
            // The radius is 31.5 in a 64-pixel texture, which leaves half a pixel clear at the
            // edge for the smoothing.
            return std::hypot(x - size / 2.0f, y - size / 2.0f) <= size / 2.0f - 0.5f ? 1.0f : 0.0f;
        });
        return engine::Sprite::fromTexture(texture);
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> Theme::spinnerRing() {
    static auto sprite = [] {
        static constexpr int size = 128;
        auto texture = coverage(
            size,
            [](float x, float y) {
                // y is flipped so that dy is positive towards the top. With dx given first, atan2
                // then measures from the top and grows clockwise.
                const float dx = x - size / 2.0f, dy = size / 2.0f - y;
                const float d = std::hypot(dx, dy);
                // The ring lies between radii 38.4 and about 60.2 of the 128-pixel texture.
                if (d < size * 0.3f || d > size * 0.47f) return 0.0f;
                // Angle clockwise from the top, 0..1; the last fifth is the gap.
                float t = std::atan2(dx, dy) / (2.0f * std::numbers::pi_v<float>);
                if (t < 0) t += 1.0f;
                if (t > 0.8f) return 0.0f;
                // Opacity falls along the ring: 1 at the top, 0.75 at the right (t = 0.25), 0.5 at
                // the bottom and 0.2 where the gap begins.
                return 1.0f - t;
            },
            true);
        return engine::Sprite::fromTexture(texture);
    }();
    return sprite;
}

std::shared_ptr<engine::Font> Theme::font() { return engine::Font::defaultFont(false); }
std::shared_ptr<engine::Font> Theme::boldFont() {
    // Falls back to the regular font when no bold one is available, so bold text still has a font
    // to draw with.
    auto bold = engine::Font::defaultFont(true);
    return bold ? bold : engine::Font::defaultFont(false);
}

}  // namespace vorn
