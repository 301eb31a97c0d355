/*
 * Builds a panel with a list of tappable lines in code and hands the picked line's JSON entry back
 * through a callback. A dialog is created from its template and prepared, then gets its lines, and
 * opened comes last because it fits the texts present at that moment. A tap goes from the line's
 * button through its owner to onItemClick, which remembers the entry. OK and Cancel both end in
 * close, and its closing_ flag turns away later taps while the panel scales out.
 */
#include "campaign/city_choice_dialog.h"

#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

// The image made here is the one build later takes as the highlight, so tinting the line's
// background is what marks it.
GameObject* CityChoiceItem::lineBackground(GameObject& parent, std::string_view name, float height) {
    GameObject* root = UiFactory::image(parent, std::string(name), Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({1120, height});
    return root;
}

void CityChoiceItem::build(const Layout& layout) {
    GameObject& root = gameObject();
    // Expects the root from lineBackground, whose own Image is recoloured by setHighlighted.
    highlight = root.getComponent<engine::Image>();
    titleText = WalletLayout::text(root, "titleText", "", Theme::FontSize::large, layout.titleAt, layout.titleSize);
    titleText->font = Theme::boldFont();
    infoText = WalletLayout::text(root, "infoText", "", Theme::FontSize::small, layout.infoAt, layout.infoSize,
                                  Theme::mutedText);
    GameObject* price = UiFactory::node(root, "priceArea");
    // The area is 200 wide around x = 440, so it spans 340 to 540 and stays within the right edge
    // of a 1120 wide line at 560.
    UiFactory::rect(*price).place({0.5f, 0.5f}, {200, 120}, {440, 0});
    priceArea = price;
    priceText = WalletLayout::text(*price, "priceText", "", Theme::FontSize::number, {-30, 0}, {130, 90});
    // Both coins sit on the same spot, so exactly one may be active; show switches them as a pair.
    goldIcon = &WalletLayout::icon(*price, "goldIcon", {65, 0}, {54, 54}, Theme::gold)->gameObject();
    budgetIcon = &WalletLayout::icon(*price, "budgetIcon", {65, 0}, {54, 54}, Theme::budget)->gameObject();
    // The two coins share one circle sprite and differ only in the colour given above.
    for (GameObject* coin : {goldIcon.get(), budgetIcon.get()}) coin->getComponent<engine::Image>()->sprite = Theme::circle();
    root.addComponent<engine::Button>()->addListener(engine::bindMethod(*this, &CityChoiceItem::onClick));
}

void CityChoiceItem::show(CityChoiceDialog* dialog, const JsonNode& entry, const std::string& objectName,
                          const std::string& title, const std::string& info, Price price) {
    owner = dialog;
    json = entry;
    gameObject().setName(objectName);
    if (engine::Text* text = titleText.get()) setFittedText(*text, title, Theme::FontSize::large);
    if (engine::Text* text = infoText.get()) setFittedText(*text, info, Theme::FontSize::small);
    // Amount and coin are still set when the price is not shown; switching off the area that holds
    // them is what hides them.
    if (GameObject* area = priceArea.get()) area->setActive(price.shown);
    if (engine::Text* text = priceText.get()) text->setText(std::to_string(price.amount));
    if (GameObject* coin = goldIcon.get()) coin->setActive(price.gold);
    if (GameObject* coin = budgetIcon.get()) coin->setActive(!price.gold);
    // Resets the tint too, so a line filled again does not keep an earlier selection's look.
    setHighlighted(false);
}

void CityChoiceItem::setHighlighted(bool on) {
    if (engine::Image* image = highlight.get()) image->setColor(on ? Theme::highlight : Theme::rowShade);
}

void CityChoiceItem::onClick() {
    // The owner is held by handle, so a tap on a line whose dialog is gone does nothing.
    if (CityChoiceDialog* dialog = owner.get()) dialog->onItemClick(*this);
}

void CityChoiceDialog::buildFrame(GameObject& root, CityChoiceDialog& dialog, const Layout& layout) {
    GameObject* panel = WalletLayout::panel(root, layout.panelSize);
    dialog.frame = panel;
    dialog.cityText = WalletLayout::text(*panel, "cityText", "", Theme::FontSize::title, {0, layout.titleY}, {1100, 90});
    dialog.cityText->font = Theme::boldFont();
    dialog.contents = WalletLayout::list(*panel, "contents", layout.listAt, layout.listSize, Theme::Spacing::list);
    // Buttons 340 wide centred at -220 and 220 cover -390 to -50 and 50 to 390, which leaves a gap
    // of 100 between them.
    WalletLayout::button(*panel, "cancelButton", "CANCEL", {-220, layout.buttonsY}, {340, 104}, Theme::danger,
                         engine::bindMethod(dialog, &CityChoiceDialog::onCancelClick));
    // Kept in a field, unlike Cancel, because prepare hides it and onItemClick shows it.
    dialog.okButton = WalletLayout::button(*panel, "okButton", "OK", {220, layout.buttonsY}, {340, 104}, Theme::ok,
                                           engine::bindMethod(dialog, &CityChoiceDialog::onOkClick));
}

GameObject* CityChoiceDialog::create(const char* className, void (*build)(GameObject&)) {
    const std::string path = std::string("Dialogs/") + className;
    // The first call for a class name decides its template; a later call with another build
    // function would not replace it.
    if (!engine::Resources::hasTemplate(path)) engine::Resources::addTemplate(path, build);
    return DialogSupport::create(className, true);
}

void CityChoiceDialog::prepare(ResultAction action) {
    resultAction = std::move(action);
    if (engine::Text* text = cityText.get()) text->setText(Map::selectedCity);
    // With OK hidden until a line is tapped, the button cannot confirm the empty selectionJson.
    if (GameObject* ok = okButton.get()) ok->setActive(false);
}

void CityChoiceDialog::opened() {
    fitTexts(gameObject());
    if (GameObject* panel = frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
}

void CityChoiceDialog::onItemClick(CityChoiceItem& item) {
    if (closing_) return;
    if (GameObject* list = contents.get()) {
        for (GameObject* child : list->children()) {
            // One pass lights the tapped line and dims the rest, so at most one stays highlighted;
            // children without a CityChoiceItem are skipped.
            if (auto* other = child->getComponent<CityChoiceItem>()) other->setHighlighted(other == &item);
        }
    }
    selectionJson = item.json;
    if (GameObject* ok = okButton.get()) ok->setActive(true);
}

void CityChoiceDialog::onOkClick() { close(selectionJson); }

// An empty node stands for "cancelled", so a line's entry must not be null or the callback could
// not tell the two apart.
void CityChoiceDialog::onCancelClick() { close(JsonNode()); }

void CityChoiceDialog::close(const JsonNode& choice) {
    if (closing_) return;
    closing_ = true;
    // The animation may outlive the dialog; the handle then yields null and finish returns without
    // calling anything.
    engine::Handle<CityChoiceDialog> self(this);
    // Captures choice by value: the reference may point to onCancelClick's temporary, which is
    // gone before the animation ends.
    auto finish = [self, choice] {
        CityChoiceDialog* dialog = self.get();
        if (!dialog) return;
        ResultAction done = std::move(dialog->resultAction);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly to keep
        // the callback from running twice.
        dialog->resultAction = nullptr;
        if (done) done(choice);
        dialog->gameObject().destroy();
    };
    DialogSupport::scaleOutThen(frame.get(), finish);
}

}  // namespace vorn
