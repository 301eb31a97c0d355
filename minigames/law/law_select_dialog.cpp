/*
 * Lets the player pick an ideology and confirm it, then runs the caller's action. show() registers
 * the template once, creates the dialog and fills its grid. A press on an item goes from its
 * button through the item to the dialog, which keeps the choice single and decides whether the
 * start button responds. Starting shrinks the panel, destroys the dialog and then runs the action.
 */
#include "minigames/law/law_select_dialog.h"

#include "engine/core/resources.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "minigames/rally/ideology_icons.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr engine::Vector2 kPanel{1400, 860};
constexpr float kCell = 150;
constexpr engine::Color kItemOff = engine::Color::white();

// Lays out what show() fills later, so the title is empty and the grid has no items yet. show()
// reaches these parts through the handles stored in the component.
void buildLawSelectDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, kPanel);
    panel->setName("insideBgr");
    auto* dialog = root.addComponent<LawSelectDialog>();
    dialog->insideBgr = panel;
    GameObject* logo = UiFactory::image(*panel, "mtPartyLogo", engine::Color::white());
    UiFactory::rect(*logo).place({0.5f, 1}, {150, 150}, {0, -40}, {0.5f, 1});
    logo->getComponent<engine::Image>()->raycastTarget = false;
    dialog->mtPartyLogo = logo->getComponent<engine::Image>();
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::title, {0, 205}, {1260, 120});
    dialog->titleText->font = Theme::boldFont();
    GameObject* items = UiFactory::node(*panel, "selectionRoot");
    // Six cells and five gaps across, two cells and one gap down: 1050 by 330. The grid below
    // repeats the cell, gap and column numbers, so change them together.
    UiFactory::rect(*items).place({0.5f, 0.5f}, {6 * kCell + 5 * 30, 2 * kCell + 30}, {0, -40});
    auto* grid = items->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = {kCell, kCell};
    grid->gridSpacing = {30, 30};
    grid->columns = 6;
    dialog->selectionRoot = items;
    GameObject* start = WalletLayout::button(*panel, "startButton", "LAW_START", {0, -340}, {380, 110}, Theme::ok,
                                             engine::bindMethod(*dialog, &LawSelectDialog::onStartClick));
    dialog->startButton = start->getComponent<engine::Button>();
}

}  // namespace

void LawSelectionItem::setState(bool on) {
    mState = on;
    if (selfImage) selfImage->setColor(on ? Theme::ok : kItemOff);
}

void LawSelectionItem::onClick() {
    if (owner) owner->onItemClick(*this);
}

LawSelectDialog* LawSelectDialog::show(ResultAction resultAction) {
    if (!engine::Resources::hasTemplate("Dialogs/LawSelectDialog")) {
        engine::Resources::addTemplate("Dialogs/LawSelectDialog", buildLawSelectDialog);
    }
    GameObject* root = DialogSupport::create("LawSelectDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<LawSelectDialog>();
    dialog->resultAction = std::move(resultAction);
    if (dialog->startButton) dialog->startButton->interactable = false;
    if (engine::Image* logo = dialog->mtPartyLogo.get()) {
        logo->sprite = CurrentGame::partyLogo;
        logo->gameObject().setActive(CurrentGame::partyLogo != nullptr);
    }
    if (dialog->titleText) dialog->titleText->setText(Lang::text("LAW_SELECTION_MESSAGE"));
    if (GameObject* items = dialog->selectionRoot.get()) {
        for (const IdeologyIcon& icon : IdeologyIcons::all()) {
            GameObject* object = UiFactory::image(*items, "LawSelectionItem" + std::to_string(icon.id), kItemOff,
                                                  Theme::roundedRect());
            object->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
            auto* item = object->addComponent<LawSelectionItem>();
            item->owner = dialog;
            item->index_ = icon.id;
            item->selfImage = object->getComponent<engine::Image>();
            GameObject* inside = UiFactory::image(*object, "insideImage", engine::Color::white(), icon.sprite);
            auto& rect = UiFactory::rect(*inside);
            // The icon sits 18 units in from each edge, leaving a rim where the item's own colour
            // shows whether it is on.
            rect.setOffsetMin({18, 18});
            rect.setOffsetMax({-18, -18});
            // The icon lies over the button and must not catch its presses.
            inside->getComponent<engine::Image>()->raycastTarget = false;
            item->insideImage = inside->getComponent<engine::Image>();
            object->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &LawSelectionItem::onClick));
            dialog->allButtons.emplace_back(item);
        }
    }
    if (GameObject* panel = dialog->insideBgr.get()) DialogSupport::scaleIn(*panel, 0.8f);
    return dialog;
}

// Clears the other items, then flips the pressed one. A second press on a lit item therefore
// switches it off, leaving nothing chosen and the start button shut.
void LawSelectDialog::onItemClick(LawSelectionItem& pressed) {
    for (const auto& item : allButtons) {
        if (item && item.get() != &pressed) item->setState(false);
    }
    pressed.setState(!pressed.state());
    if (startButton) startButton->interactable = pressed.state();
}

void LawSelectDialog::onStartClick() {
    // closing_ is never reset, so another click while the panel shrinks can't run the action
    // twice.
    if (closing_ || !startButton || !startButton->interactable) return;
    closing_ = true;
    engine::Handle<LawSelectDialog> self(this);
    auto close = [self] {
        if (!self) return;
        // Moved into a local first, so the action no longer depends on the dialog destroyed on the
        // next line.
        ResultAction action = std::move(self->resultAction);
        self->gameObject().destroy();
        if (action) action();
    };
    DialogSupport::scaleOutThen(insideBgr.get(), close);
}

}  // namespace vorn
