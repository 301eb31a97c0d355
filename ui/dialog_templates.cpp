/*
 * Builds the message, info and buy dialogs and the activity indicator as object trees, and
 * registers each builder under its "Dialogs/" name. A builder receives an empty root, covers the
 * screen with an image, adds the component, builds the panel or spinner, and then stores in the
 * component the pointers it works with. DialogSupport::create calls ensureRegistered and then
 * looks up "Dialogs/" plus the class name, so the registered names have to match the names passed
 * there.
 */
#include "ui/dialog_templates.h"

#include "engine/core/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "ui/activity_indicator.h"
#include "ui/buy_dialog.h"
#include "ui/theme.h"
#include "ui/info_dialog.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

// A rounded panel with a darker rim: the rim is the object itself, the face a child.
GameObject* framedPanel(GameObject& parent, const char* name, engine::Color face) {
    GameObject* panel = UiFactory::image(parent, name, Theme::primary, Theme::roundedRect());
    GameObject* inner = UiFactory::image(*panel, "face", face, Theme::roundedRect());
    auto& rt = UiFactory::rect(*inner);
    rt.setOffsetMin({Theme::Spacing::rim, Theme::Spacing::rim});
    rt.setOffsetMax({-Theme::Spacing::rim, -Theme::Spacing::rim});
    // The face covers nearly the whole panel; without this it would take the taps in place of the
    // panel it decorates.
    inner->getComponent<engine::Image>()->raycastTarget = false;
    // Callers add their contents to the panel, after the face, so that they are drawn on top of
    // it.
    return panel;
}

// The row's lower edge lies `bottom` above the panel's lower edge, and the layout group sets the
// buttons side by side in the order they are added. In the message dialog, 110 high at 44, it
// reaches up to 154 and stays below the message area, which starts at 170.
GameObject* buttonRow(GameObject& panel, float height, float bottom) {
    GameObject* row = UiFactory::node(panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0.0f}, {900, height}, {0, bottom}, {0.5f, 0.0f});
    auto* layout = row->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = Theme::Spacing::buttons;
    layout->childAlignment = {0.5f, 0.5f};
    return row;
}

void buildMessageDialog(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    auto* dialog = root.addComponent<MessageDialog>();

    GameObject* panel = framedPanel(root, "insideBgr", Theme::panel);
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1040, 580});

    GameObject* title = UiFactory::text(*panel, "titleText", "", Theme::FontSize::title, Theme::primary);
    auto& titleRect = UiFactory::rect(*title);
    // Anchored along the whole top edge, so the width follows the panel: 1040 - 80 = 960. The
    // height is a fixed 90, starting 36 below the edge and ending at 126, just before the message
    // area at 130.
    titleRect.setAnchors({0, 1}, {1, 1});
    titleRect.setPivot({0.5f, 1});
    titleRect.setSizeDelta({-80, 90});
    titleRect.setAnchoredPosition({0, -36});
    title->getComponent<engine::Text>()->font = Theme::boldFont();

    GameObject* picture = UiFactory::image(*panel, "titleImage", engine::Color::white());
    // Centred 10 above the panel's top edge, so the 150 high picture stands out 85 above the panel
    // and reaches 65 into it.
    UiFactory::rect(*picture).place({0.5f, 1.0f}, {150, 150}, {0, 10}, {0.5f, 0.5f});

    GameObject* message = UiFactory::text(*panel, "messageText", "", Theme::FontSize::large, Theme::text);
    auto& messageRect = UiFactory::rect(*message);
    // Leaves 580 - 170 - 130 = 280 of height for the message, between the title and the buttons.
    messageRect.setOffsetMin({Theme::Spacing::panelPadding, 170});
    messageRect.setOffsetMax({-Theme::Spacing::panelPadding, -130});

    GameObject* row = buttonRow(*panel, 110, 44);
    // Added before the OK button, which puts it first in the row.
    GameObject* cancel = Theme::button(*row, "cancelButton", "CANCEL", Theme::cancelButton);
    GameObject* ok = Theme::button(*row, "okButton", "OK", Theme::okButton);

    dialog->insideBgr = &UiFactory::rect(*panel);
    dialog->titleText = title->getComponent<engine::Text>();
    dialog->titleImage = picture->getComponent<engine::Image>();
    dialog->messageText = message->getComponent<engine::Text>();
    dialog->cancelButton = cancel;
    // The listeners keep a handle and not the raw pointer, so a click that arrives after the
    // dialog is gone does nothing.
    engine::Handle<MessageDialog> self(dialog);
    ok->getComponent<engine::Button>()->addListener([self] {
        if (MessageDialog* d = self.get()) d->oOkClick();
    });
    cancel->getComponent<engine::Button>()->addListener([self] {
        if (MessageDialog* d = self.get()) d->onCancelClick();
    });
}

void buildInfoDialog(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    // Dims the screen and takes the closing tap, so it does not reach what lies behind.
    root.addComponent<engine::Image>(Theme::veil);
    // Sits on the root, so one group spans both the veil and the panel.
    auto* group = root.addComponent<engine::CanvasGroup>();
    auto* dialog = root.addComponent<InfoDialog>();

    GameObject* panel = UiFactory::image(root, "insideBgr", Theme::infoPanel, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1180, 380});
    GameObject* message = UiFactory::text(*panel, "messageText", "", Theme::FontSize::large, Theme::lightText);
    auto& messageRect = UiFactory::rect(*message);
    // There is neither title nor button here, so the message gets nearly the whole panel: 380 - 40
    // - 40 = 300 of height.
    messageRect.setOffsetMin({Theme::Spacing::panelPadding, 40});
    messageRect.setOffsetMax({-Theme::Spacing::panelPadding, -40});

    dialog->group = group;
    dialog->insideBgr = &UiFactory::rect(*panel);
    dialog->messageText = message->getComponent<engine::Text>();
}

void buildBuyDialog(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    auto* backdrop = root.addComponent<engine::Image>(Theme::veil);
    auto* group = root.addComponent<engine::CanvasGroup>();
    auto* dialog = root.addComponent<BuyDialog>();

    GameObject* panel = framedPanel(root, "insideBgr", Theme::panel);
    // Starts out of view: the pivot is the panel's top edge, placed 500 above the top of the
    // screen, so the 330 high panel ends 170 above it. It has to be moved down before it can be
    // seen.
    UiFactory::rect(*panel).place({0.5f, 1.0f}, {1120, 330}, {0, 500}, {0.5f, 1.0f});
    GameObject* message = UiFactory::text(*panel, "messageText", "", Theme::FontSize::large, Theme::text);
    auto& messageRect = UiFactory::rect(*message);
    messageRect.setOffsetMin({Theme::Spacing::panelPadding, 150});
    messageRect.setOffsetMax({-Theme::Spacing::panelPadding, -30});

    // The row spans 34 to 138 from the bottom and the message area starts at 150, so a change to
    // the row's height or position has to respect that gap.
    GameObject* row = buttonRow(*panel, 104, 34);
    GameObject* cancel = Theme::button(*row, "cancelButton", "CANCEL", Theme::cancelButton);
    GameObject* ok = Theme::button(*row, "okButton", "OK", Theme::okButton);

    dialog->group = group;
    // The root's own image is handed over too, so the dialog can reach the veil separately from
    // the panel.
    dialog->selfImage = backdrop;
    dialog->insideBgr = &UiFactory::rect(*panel);
    dialog->messageText = message->getComponent<engine::Text>();
    engine::Handle<BuyDialog> self(dialog);
    ok->getComponent<engine::Button>()->addListener([self] {
        if (BuyDialog* d = self.get()) d->oOkClick();
    });
    cancel->getComponent<engine::Button>()->addListener([self] {
        if (BuyDialog* d = self.get()) d->onCancelClick();
    });
}

void buildActivityIndicator(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    // Holds taps back while the game waits.
    root.addComponent<engine::Image>(Theme::veil);
    auto* indicator = root.addComponent<ActivityIndicator>();
    GameObject* spinner = UiFactory::image(root, "indicatorRect", Theme::highlight, Theme::spinnerRing());
    UiFactory::rect(*spinner).place({0.5f, 0.5f}, {180, 180});
    // Only the ring's rect is handed over; the veil stays out of the indicator's reach through
    // this member.
    indicator->indicatorRect = &UiFactory::rect(*spinner);
}

}  // namespace

void DialogTemplates::registerAll() {
    engine::Resources::addTemplate("Dialogs/MessageDialog", buildMessageDialog);
    engine::Resources::addTemplate("Dialogs/InfoDialog", buildInfoDialog);
    engine::Resources::addTemplate("Dialogs/BuyDialog", buildBuyDialog);
    engine::Resources::addTemplate("Dialogs/ActivityIndicator", buildActivityIndicator);
}

void DialogTemplates::ensureRegistered() {
    // One missing name is enough to register all four again, so the check needs a new condition
    // whenever registerAll gains a template.
    if (!engine::Resources::hasTemplate("Dialogs/MessageDialog") || !engine::Resources::hasTemplate("Dialogs/InfoDialog") ||
        !engine::Resources::hasTemplate("Dialogs/BuyDialog") ||
        !engine::Resources::hasTemplate("Dialogs/ActivityIndicator")) {
        registerAll();
    }
}

}  // namespace vorn
