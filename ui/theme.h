#pragma once
// The one look of every screen and dialog: palette, font sizes, spacing, button styles, the
// rounded shapes and fonts, and the light of the 3D scenes. Screens and dialogs read their
// colours and sizes from here and keep no copies of their own.
#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/render/font.h"
#include "engine/ui/sprite.h"

namespace engine {
class GameObject;
}

namespace vorn {

struct Theme {
    // Palette.
    static constexpr engine::Color primary{0.13f, 0.2f, 0.36f, 1.0f};  // panel rims, title bands, plain buttons
    static constexpr engine::Color panel{0.97f, 0.97f, 0.99f, 1.0f};
    static constexpr engine::Color text{0.12f, 0.14f, 0.2f, 1.0f};
    static constexpr engine::Color lightText = engine::Color::white();
    // Dark enough to read on glass over a dark scene, not only on a white panel.
    static constexpr engine::Color mutedText{0.33f, 0.35f, 0.42f, 1.0f};
    static constexpr engine::Color ok{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr engine::Color danger{0.84f, 0.25f, 0.24f, 1.0f};
    static constexpr engine::Color highlight{1.0f, 0.78f, 0.16f, 1.0f};
    static constexpr engine::Color gold{0.95f, 0.74f, 0.12f, 1.0f};
    static constexpr engine::Color budget = ok;
    static constexpr engine::Color positive = ok;
    static constexpr engine::Color negative = danger;
    static constexpr engine::Color tabSelected = primary;
    static constexpr engine::Color tabSelectedLabel = lightText;
    static constexpr engine::Color tabUnselected{0.6f, 0.6f, 0.6f, 1.0f};
    // A tab one can tap but that is not chosen: light, with a dark label, so it reads as a
    // button rather than a greyed-out one.
    static constexpr engine::Color tabIdle{0.86f, 0.89f, 0.95f, 1.0f};
    static constexpr engine::Color tabIdleLabel = primary;
    static constexpr engine::Color backdrop{0.04f, 0.06f, 0.12f, 0.62f};  // behind a modal panel
    static constexpr engine::Color veil{0.0f, 0.0f, 0.0f, 0.35f};         // behind a hint, a buy offer, the spinner
    static constexpr engine::Color infoPanel{0.1f, 0.12f, 0.2f, 0.92f};
    static constexpr engine::Color glass{1.0f, 1.0f, 1.0f, 0.85f};  // a panel over the 3D scene
    static constexpr engine::Color rowShade{0.0f, 0.0f, 0.0f, 0.08f};
    static constexpr engine::Color textShadow{0.0f, 0.0f, 0.0f, 0.45f};  // under light text over the 3D scene
    static constexpr engine::Color track = engine::Color::fromBytes(200, 205, 215);  // slider and bar grooves

    // Font sizes in canvas units (the canvas is 1920x1080).
    struct FontSize {
        static constexpr float caption = 26;
        static constexpr float small = 30;
        static constexpr float body = 34;
        static constexpr float large = 40;
        static constexpr float title = 48;
        static constexpr float number = 60;
        static constexpr float display = 90;
    };

    // Spacing in canvas units.
    struct Spacing {
        static constexpr float screenMargin = 20;  // the frame's widgets from the screen edges
        static constexpr float panelPadding = 60;  // text from a dialog panel's sides
        static constexpr float rim = 6;            // a framed panel's border
        static constexpr float list = 16;
        static constexpr float buttons = 48;  // between the buttons of a row
    };

    struct ButtonStyle {
        engine::Color fill;
        engine::Color label;
        float fontSize;
        engine::Vector2 size;
        bool bold;
    };
    // A dialog's answer buttons.
    static constexpr ButtonStyle okButton{ok, lightText, FontSize::large, {340, 104}, true};
    static constexpr ButtonStyle cancelButton{danger, lightText, FontSize::large, {340, 104}, true};
    // A dialog's other buttons: a fill that says what the button does, at the size its panel gives it.
    static constexpr ButtonStyle panelButton(engine::Color fill, engine::Vector2 size) {
        return {fill, lightText, FontSize::large, size, false};
    }
    // A screen's buttons.
    static constexpr ButtonStyle plainButton{primary, lightText, FontSize::body, {380, 92}, false};
    static constexpr ButtonStyle smallButton{primary, lightText, FontSize::small, {220, 56}, false};

    // A rounded button of that style whose label child is named after its language key.
    static engine::GameObject* button(engine::GameObject& parent, const char* name, std::string_view labelKey,
                                      const ButtonStyle& style);
    // Colours a tab button (its face and its label), or its label only, as chosen or not.
    static void markTab(engine::GameObject& tab, bool selected);
    static void markTabLabel(engine::GameObject& tab, bool selected);

    // The light of every 3D scene: one soft sun and an ambient fill.
    struct Light {
        static constexpr engine::Color sky = engine::Color::fromBytes(120, 164, 214);
        static constexpr engine::Vector3 sunAngles{50, -30, 0};
        static constexpr float sunIntensity = 0.95f;
        static constexpr engine::Color ambient{0.38f, 0.4f, 0.46f, 1.0f};
    };

    // White shapes, tinted by the image colour.
    static std::shared_ptr<engine::Sprite> roundedRect();  // sliced, 24-pixel corners
    static std::shared_ptr<engine::Sprite> circle();
    static std::shared_ptr<engine::Sprite> spinnerRing();  // a ring with a gap and a fading tail
    static std::shared_ptr<engine::Font> font();
    static std::shared_ptr<engine::Font> boldFont();
};

}  // namespace vorn
