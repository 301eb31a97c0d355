/*
 * Builds the object trees of the two action dialogs and registers the builders under their
 * template names. Each builder makes the panel, adds the dialog component to the root, stores in
 * its handles the children the dialog has to change later, and binds the buttons to its methods.
 * Positions are offsets from the anchor given to place, so a row's widths and offsets must be
 * changed together to keep its parts from overlapping.
 */
#include "campaign/events/event_templates.h"

#include "campaign/events/event_dialog.h"
#include "campaign/events/event_finish_dialog.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

constexpr engine::Color kDelegateColour{0.2f, 0.42f, 0.78f, 1.0f};
constexpr engine::Color kTestColour{0.45f, 0.47f, 0.55f, 1.0f};

// The label is looked up under the key that was passed in, so the key serves as both the text key
// and the child's name. The lookup must succeed, because the label is used at once.
GameObject* labelled(GameObject& parent, const char* name, const char* key, Vector2 at, Vector2 box,
                     engine::Color colour, std::function<void()> onClick) {
    GameObject* button = WalletLayout::button(parent, name, key, at, box, colour, std::move(onClick));
    auto* label = button->findChild(key)->getComponent<engine::Text>();
    label->font = Theme::boldFont();
    label->fontSize = 36;
    return button;
}

void buildEventDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1240, 780});
    auto* dialog = root.addComponent<EventDialog>();
    dialog->frame = panel;
    dialog->logoImage = WalletLayout::icon(*panel, "logoImage", {0, 290}, {150, 150}, engine::Color::white());
    dialog->messageText = WalletLayout::text(*panel, "messageText", "", 42, {0, 110}, {1100, 200});

    // The test-mode row has a panel of its own, so the dialog can show or hide the slider, its
    // number and its button through one handle.
    GameObject* simulate = UiFactory::image(*panel, "simulatePanel", Theme::primary.withAlpha(0.08f),
                                            Theme::roundedRect());
    UiFactory::rect(*simulate).place({0.5f, 0.5f}, {1100, 150}, {0, -70});
    dialog->simulatePanel = simulate;
    GameObject* track = UiFactory::image(*simulate, "slider", engine::Color{0.78f, 0.8f, 0.84f, 1.0f},
                                         Theme::roundedRect());
    // The row runs from −550 to 550: the track covers −480 to 80, the number 95 to 245 and the
    // button 250 to 530. Widening one of them means moving its neighbours.
    UiFactory::rect(*track).place({0.5f, 0.5f}, {560, 30}, {-200, 0});
    auto* slider = track->addComponent<engine::Slider>();
    // Whole steps from 0 to 100 make the slider's value a percentage without conversion.
    slider->minValue = 0.0f;
    slider->maxValue = 100.0f;
    slider->wholeNumbers = true;
    GameObject* fill = UiFactory::image(*track, "fill", Theme::ok, Theme::roundedRect());
    UiFactory::rect(*fill).stretchToParent();
    slider->fillRect = &UiFactory::rect(*fill);
    GameObject* knob = UiFactory::image(*track, "handle", Theme::primary, Theme::circle());
    UiFactory::rect(*knob).place({0.0f, 0.5f}, {56, 56});
    slider->handleRect = &UiFactory::rect(*knob);
    // Set before the listener is attached further down, so building the template does not call
    // onSliderChanged.
    slider->setValue(50.0f);
    dialog->slider = slider;
    dialog->sliderText = WalletLayout::text(*simulate, "sliderText", "", 40, {170, 0}, {150, 80});
    engine::Handle<EventDialog> self(dialog);
    labelled(*simulate, "simulateButton", "EVENT_DIALOG_SIMULATE_BUTTON_TEXT", {390, 0}, {280, 96}, kTestColour,
             engine::bindMethod(*dialog, &EventDialog::onSimulateClick));
    // The listener keeps a handle instead of the bare pointer, so a change that comes after the
    // dialog is gone finds null and does nothing.
    slider->onValueChanged([self](float value) {
        if (EventDialog* d = self.get()) d->onSliderChanged(value);
    });

    labelled(*panel, "cancelButton", "CANCEL", {-400, -270}, {340, 110}, Theme::danger,
             engine::bindMethod(*dialog, &EventDialog::onCancelClick));
    // The vice and plane buttons stand on the same spot, so no more than one of them may be active
    // at a time; both handles are kept so that the dialog can switch them.
    dialog->viceButton = labelled(*panel, "viceButton", "EVENT_DIALOG_VICE_BUTTON_TEXT", {0, -270}, {380, 110},
                                  kDelegateColour, engine::bindMethod(*dialog, &EventDialog::onViceClick));
    dialog->planeButton = labelled(*panel, "planeButton", "EVENT_DIALOG_PLANE_BUTTON_TEXT", {0, -270}, {380, 110},
                                   kDelegateColour, engine::bindMethod(*dialog, &EventDialog::onPlaneClick));
    // The key "joinText" is also the name under which the label is found again below.
    GameObject* join = labelled(*panel, "joinButton", "joinText", {400, -270}, {380, 110}, Theme::ok,
                                engine::bindMethod(*dialog, &EventDialog::onJoinClick));
    auto& joinLabel = UiFactory::rect(*join->findChild("joinText"));
    // Leaves room for the picture. The button reaches from −190 to 190 and the picture covers −180
    // to −100, so the left edge of a label stretched over the button moves to −190 + 90 = −100.
    joinLabel.setOffsetMin({90, 0});
    dialog->joinText = join->findChild("joinText")->getComponent<engine::Text>();
    dialog->joinImage = WalletLayout::icon(*join, "joinImage", {-140, 0}, {80, 80}, engine::Color::white());
    // The picture lies over the button and would otherwise catch the taps meant for it.
    dialog->joinImage->raycastTarget = false;
}

// Message and percentage sit in separate areas so that either can be hidden without the other. The
// message area spans 110 to 330 in height and the success area −150 to 110, so they meet without
// overlapping, and the buttons start below at −215.
void buildEventFinishDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1240, 760});
    auto* dialog = root.addComponent<EventFinishDialog>();
    dialog->frame = panel;

    GameObject* message = UiFactory::node(*panel, "messageArea");
    UiFactory::rect(*message).place({0.5f, 0.5f}, {1120, 220}, {0, 220});
    dialog->messageArea = message;
    dialog->messageText = WalletLayout::text(*message, "messageText", "", 40, {0, 0}, {1100, 210});

    GameObject* successArea = UiFactory::node(*panel, "successArea");
    UiFactory::rect(*successArea).place({0.5f, 0.5f}, {1120, 260}, {0, -20});
    dialog->successArea = successArea;
    dialog->successText = WalletLayout::text(*successArea, "successText", "", 48, {0, 80}, {900, 80});
    // The scale is laid out in the indicator's own units (−145 to +145) and drawn larger.
    GameObject* scale = UiFactory::node(*successArea, "successScale");
    UiFactory::rect(*scale).place({0.5f, 0.5f}, {290, 24}, {0, -40});
    // Enlarges the 290 units to 870 on the panel, which still fits the 1120 wide area, while the
    // children keep the units that EventFinishDialog::indicatorX returns.
    scale->transform().setLocalScale({3.0f, 3.0f, 1.0f});
    // The halves are 145 wide and centred at −72.5 and 72.5, so they meet at 0, which is where
    // indicatorX puts 50 % (50 × 2.9 − 145 = 0).
    GameObject* lose = UiFactory::image(*scale, "lossHalf", Theme::danger, Theme::roundedRect());
    UiFactory::rect(*lose).place({0.5f, 0.5f}, {145, 10}, {-72.5f, 0});
    GameObject* gain = UiFactory::image(*scale, "gainHalf", Theme::ok, Theme::roundedRect());
    UiFactory::rect(*gain).place({0.5f, 0.5f}, {145, 10}, {72.5f, 0});
    GameObject* marker = UiFactory::image(*scale, "successIndicator", Theme::primary, Theme::circle());
    // Starts at the 0 % end. The marker must stay a child of the scale, or its positions would no
    // longer match the coloured halves.
    UiFactory::rect(*marker).place({0.5f, 0.5f}, {22, 22}, {-145, 0});
    dialog->successIndicator = &UiFactory::rect(*marker);

    // The retry is offered only in some cases, so its button is kept in a handle; the return
    // button needs none.
    dialog->reviveButton = labelled(*panel, "reviveButton", "EVENT_FINISH_REVIVE_BUTTON_TEXT", {-300, -270},
                                    {480, 110}, kDelegateColour,
                                    engine::bindMethod(*dialog, &EventFinishDialog::onReviveClick));
    labelled(*panel, "returnButton", "EVENT_FINISH_RETURN_BUTTON_TEXT", {300, -270}, {480, 110}, Theme::ok,
             engine::bindMethod(*dialog, &EventFinishDialog::onReturnClick));
}

}  // namespace

// Each name is tested on its own, so repeated calls are harmless and a template already registered
// under one of the names is kept.
void EventTemplates::ensureRegistered() {
    if (!engine::Resources::hasTemplate("Dialogs/EventDialog")) {
        engine::Resources::addTemplate("Dialogs/EventDialog", buildEventDialog);
    }
    if (!engine::Resources::hasTemplate("Dialogs/EventFinishDialog")) {
        engine::Resources::addTemplate("Dialogs/EventFinishDialog", buildEventFinishDialog);
    }
}

}  // namespace vorn
