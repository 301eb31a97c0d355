#pragma once
// The frame every screen is built on: the "Canvas" scaled from 1920x1080 with the screen's own
// UI at the bottom ("Canvas/Screen"), the frame's widgets over it (money counter, calendar,
// title, back button) and the dialogs on top (they are made as the last children of
// "Canvas"); the scene camera under the one sun and ambient of the theme.
//
//   ScreenOptions options;
//   options.goldVisible = options.budgetVisible = true;
//   options.calendar = true;
//   ScreenParts frame = ScreenFrame::build(options);
//   UiFactory::button(*frame.ui, ...);
#include <functional>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/theme.h"

namespace vorn {

class CalendarWidget;
class MoneyCounter;

struct ScreenCamera {
    engine::Vector3 position{0, 8, -12};
    engine::Vector3 lookAt{0, 0, 0};
    float fieldOfView = 50;
    engine::Color background = Theme::Light::sky;
};

struct ScreenOptions {
    // None for a screen that makes its own cameras (or has no 3D scene).
    std::optional<ScreenCamera> camera = ScreenCamera{};
    // The money counter shows when either half is visible; screens without a running game show gold only.
    bool goldVisible = false;
    bool budgetVisible = false;
    bool calendar = false;
    // The screen-wide catcher of taps that cancels an open buy dialog.
    bool buyDialogBlocker = false;
    // A language key shown at the top centre; no title when empty.
    std::string titleKey;
    // A back button at the bottom left when set.
    std::function<void()> onBack;
    std::string backKey = "BACK";
};

// What the frame built, for the screen to fill in while it builds; the parts it was not asked
// for are null. A controller that keeps one holds it as a handle.
struct ScreenParts {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* ui = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    MoneyCounter* moneyCounter = nullptr;
    CalendarWidget* calendar = nullptr;
    engine::Text* title = nullptr;
    engine::Button* back = nullptr;
};

class ScreenFrame {
public:
    static constexpr engine::Vector2 kReferenceResolution{1920, 1080};

    // Builds the frame in the scene being built.
    static ScreenParts build(const ScreenOptions& options);
    // Moves a widget of the top right corner (pivot there too) left of the calendar, tops
    // aligned, when the frame shows one.
    static void clearCalendar(engine::GameObject& widget, const ScreenParts& parts);
};

}  // namespace vorn
