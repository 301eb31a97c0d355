/*
 * Assembles the fixed parts of a screen and hands back pointers to them, so that the screen can
 * add its own UI afterwards. The lit camera comes first if asked for, then the canvas, the node
 * for the screen's UI, and the optional widgets. Each optional part depends on its own field of
 * the options, and its pointer stays null when it is not built. The build order matters because
 * later children of the canvas draw over earlier ones.
 */
#include "ui/screen_frame.h"

#include "engine/ui/canvas.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "state/lang.h"
#include "ui/buy_dialog.h"
#include "ui/calendar_widget.h"
#include "ui/day_summary_layout.h"
#include "ui/money_counter.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr float kMargin = Theme::Spacing::screenMargin;

// Runs only when the options hold a camera. Without one, parts.camera and parts.sun stay null and
// the ambient light is left as it was.
void buildLight(ScreenParts& parts, const ScreenCamera& view) {
    GameObject* camera = GameObject::create("Main Camera");
    camera->transform().setPosition(view.position);
    camera->transform().lookAt(view.lookAt);
    parts.camera = camera->addComponent<engine::Camera>();
    parts.camera->fieldOfView = view.fieldOfView;
    parts.camera->backgroundColor = view.background;

    GameObject* sun = GameObject::create("Directional Light");
    sun->transform().setEulerAngles(Theme::Light::sunAngles);
    parts.sun = sun->addComponent<engine::Light>();
    parts.sun->intensity = Theme::Light::sunIntensity;
    engine::RenderSettings::setAmbientLight(Theme::Light::ambient);
}

// The key serves twice: as it stands it names the label object, and passed through Lang it gives
// the words shown.
engine::Text* buildTitle(GameObject& canvas, const std::string& key) {
    GameObject* bar = UiFactory::image(canvas, "titleBar", Theme::primary.withAlpha(0.9f), Theme::roundedRect());
    // Anchor and pivot are both the top centre, so a y offset of -20 leaves exactly the screen
    // margin above the bar.
    UiFactory::rect(*bar).place({0.5f, 1.0f}, {640, 96}, {0, -kMargin}, {0.5f, 1.0f});
    GameObject* label = UiFactory::text(*bar, key, Lang::text(key), Theme::FontSize::title, Theme::lightText);
    auto* text = label->getComponent<engine::Text>();
    text->font = Theme::boldFont();
    label->addComponent<engine::Outline>(Theme::textShadow, engine::Vector2{2, -2});
    UiFactory::rect(*label).setOffsetMin({Theme::Spacing::list, 0});
    UiFactory::rect(*label).setOffsetMax({-Theme::Spacing::list, 0});
    return text;
}

// Theme::button names the label child after its key, which is why the label can be found by
// backKey here and given its translated text. The key must therefore reach both calls unchanged.
engine::Button* buildBack(GameObject& canvas, const ScreenOptions& options) {
    GameObject* back = Theme::button(canvas, "backButton", options.backKey, Theme::plainButton);
    back->findChild(options.backKey)->getComponent<engine::Text>()->setText(Lang::text(options.backKey));
    UiFactory::rect(*back).place({0.0f, 0.0f}, Theme::plainButton.size, {kMargin, kMargin}, {0.0f, 0.0f});
    auto* button = back->getComponent<engine::Button>();
    button->addListener(options.onBack);
    return button;
}

}  // namespace

ScreenParts ScreenFrame::build(const ScreenOptions& options) {
    ScreenParts parts;
    if (options.camera) buildLight(parts, *options.camera);

    parts.canvas = UiFactory::canvas("Canvas");
    auto* canvas = parts.canvas->getComponent<engine::Canvas>();
    canvas->referenceResolution = kReferenceResolution;
    canvas->expand = true;
    parts.ui = UiFactory::node(*parts.canvas, "Screen");
    // Made before the screen puts anything into its node, so the controls the screen adds later
    // come after it.
    if (options.buyDialogBlocker) BuyDialogBlocker::create(*parts.ui);

    // The frame's widgets come after the screen's node so they draw over its UI; dialogs come later still.
    if (options.goldVisible || options.budgetVisible) {
        parts.moneyCounter = WalletLayout::counter(*parts.canvas, options.goldVisible, options.budgetVisible);
    }
    if (options.calendar) parts.calendar = DaySummaryLayout::createCalendar(*parts.canvas);
    if (!options.titleKey.empty()) parts.title = buildTitle(*parts.canvas, options.titleKey);
    if (options.onBack) parts.back = buildBack(*parts.canvas, options);
    return parts;
}

// Does nothing when the frame has no calendar, so callers need not check first. It reads the
// calendar's present position and width, so a later change to either needs another call.
void ScreenFrame::clearCalendar(GameObject& widget, const ScreenParts& parts) {
    if (!parts.calendar) return;
    const auto& calendar = UiFactory::rect(parts.calendar->gameObject());
    // With the calendar's right edge at x = -20 and a width of 300, left is -20 - 300 - 20 = -340:
    // the calendar's left edge at -320, less one margin of gap.
    const float left = calendar.anchoredPosition().x - calendar.sizeDelta().x - kMargin;
    UiFactory::rect(widget).setAnchoredPosition({left, -kMargin});
}

}  // namespace vorn
