#pragma once
// The look shared by the dialog templates: colours, rounded shapes, fonts.
#include <memory>

#include "engine/core/color.h"
#include "engine/render/font.h"
#include "engine/ui/sprite.h"

namespace vorn {

struct DialogTheme {
    static constexpr engine::Color backdrop{0.04f, 0.06f, 0.12f, 0.62f};
    static constexpr engine::Color panel{0.97f, 0.97f, 0.99f, 1.0f};
    static constexpr engine::Color panelEdge{0.13f, 0.2f, 0.36f, 1.0f};
    static constexpr engine::Color titleBand{0.13f, 0.2f, 0.36f, 1.0f};
    static constexpr engine::Color text{0.12f, 0.14f, 0.2f, 1.0f};
    static constexpr engine::Color lightText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color ok{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr engine::Color cancel{0.84f, 0.25f, 0.24f, 1.0f};
    static constexpr engine::Color info{0.1f, 0.12f, 0.2f, 0.92f};
    static constexpr engine::Color spinner{1.0f, 0.78f, 0.16f, 1.0f};

    // White shapes, tinted by the image colour.
    static std::shared_ptr<engine::Sprite> roundedRect();  // sliced, 24-pixel corners
    static std::shared_ptr<engine::Sprite> circle();
    static std::shared_ptr<engine::Sprite> spinnerRing();  // a ring with a gap and a fading tail
    static std::shared_ptr<engine::Font> font();
    static std::shared_ptr<engine::Font> boldFont();
};

}  // namespace vorn
