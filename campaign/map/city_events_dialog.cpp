#include "campaign/map/city_events_dialog.h"

#include "campaign/events/event_price.h"
#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

void buildCityEventsDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1240, 820});
    auto* dialog = root.addComponent<CityEventsDialog>();
    dialog->frame = panel;
    dialog->cityText = WalletLayout::text(*panel, "cityText", "", Theme::FontSize::title, {0, 340}, {1100, 90});
    dialog->cityText->font = Theme::boldFont();
    dialog->contents = WalletLayout::list(*panel, "contents", {0, 20}, {1120, 520}, Theme::Spacing::list);
    WalletLayout::button(*panel, "cancelButton", "CANCEL", {-220, -330}, {340, 104}, Theme::danger,
                         engine::bindMethod(*dialog, &CityEventsDialog::onCancelClick));
    dialog->okButton = WalletLayout::button(*panel, "okButton", "OK", {220, -330}, {340, 104}, Theme::ok,
                                            engine::bindMethod(*dialog, &CityEventsDialog::onOkClick));
}

}  // namespace

CityEventDialogItem* CityEventDialogItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "CityEventDialogItem", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({1120, 200});
    auto* item = root->addComponent<CityEventDialogItem>();
    item->highlight = root->getComponent<engine::Image>();
    item->icon = WalletLayout::icon(*root, "icon", {-470, 0}, {150, 150}, engine::Color::white());
    item->icon->raycastTarget = false;
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::large, {-30, 50}, {680, 70});
    item->titleText->font = Theme::boldFont();
    item->infoText = WalletLayout::text(*root, "infoText", "", Theme::FontSize::small, {-30, -30}, {680, 110},
                                        Theme::mutedText);
    GameObject* price = UiFactory::node(*root, "priceArea");
    UiFactory::rect(*price).place({0.5f, 0.5f}, {200, 120}, {440, 0});
    item->priceArea = price;
    item->priceText = WalletLayout::text(*price, "priceText", "", Theme::FontSize::number, {-30, 0}, {130, 90});
    item->goldIcon = &WalletLayout::icon(*price, "goldIcon", {65, 0}, {54, 54}, Theme::gold)->gameObject();
    item->budgetIcon = &WalletLayout::icon(*price, "budgetIcon", {65, 0}, {54, 54}, Theme::budget)->gameObject();
    for (GameObject* coin : {item->goldIcon.get(), item->budgetIcon.get()}) {
        coin->getComponent<engine::Image>()->sprite = Theme::circle();
    }
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &CityEventDialogItem::onClick));
    return item;
}

void CityEventDialogItem::init(CityEventsDialog* dialog, const JsonNode& entry) {
    owner = dialog;
    json = entry;
    gameObject().setName("CityEventDialogItem_" + entry["name"].str());
    if (engine::Text* text = titleText.get()) setFittedText(*text, Lang::text(entry["title"].str()), Theme::FontSize::large);
    if (engine::Text* text = infoText.get()) setFittedText(*text, Lang::text(entry["info"].str()), Theme::FontSize::small);
    if (engine::Image* picture = icon.get()) {
        if (auto sprite = ResourcePictures::sprite(entry["icon"].str())) picture->sprite = sprite;
    }
    const JsonNode game = ContentsData::jsonMap()["miniGames"][entry["name"].str()];
    const bool priced = game.HasField("price");
    if (GameObject* area = priceArea.get()) area->setActive(priced);
    if (engine::Text* text = priceText.get()) text->setText(std::to_string(EventPrice::amount(game)));
    const bool gold = EventPrice::inGold(game);
    if (GameObject* coin = goldIcon.get()) coin->setActive(gold);
    if (GameObject* coin = budgetIcon.get()) coin->setActive(!gold);
    setHighlighted(false);
}

void CityEventDialogItem::setHighlighted(bool on) {
    if (engine::Image* image = highlight.get()) image->setColor(on ? Theme::highlight : Theme::rowShade);
}

void CityEventDialogItem::onClick() {
    if (CityEventsDialog* dialog = owner.get()) dialog->onItemClick(*this);
}

CityEventsDialog* CityEventsDialog::show(ResultAction resultAction) {
    if (!engine::Resources::hasTemplate("Dialogs/CityEventsDialog")) {
        engine::Resources::addTemplate("Dialogs/CityEventsDialog", buildCityEventsDialog);
    }
    GameObject* root = DialogSupport::create("CityEventsDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<CityEventsDialog>();
    dialog->resultAction = std::move(resultAction);
    if (engine::Text* text = dialog->cityText.get()) text->setText(Map::selectedCity);
    if (GameObject* ok = dialog->okButton.get()) ok->setActive(false);
    if (GameObject* list = dialog->contents.get()) {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityEventsDialog"]) {
            CityEventDialogItem::create(*list)->init(dialog, entry);
        }
    }
    fitTexts(*root);
    if (GameObject* panel = dialog->frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
    return dialog;
}

void CityEventsDialog::onItemClick(CityEventDialogItem& item) {
    if (closing_) return;
    if (GameObject* list = contents.get()) {
        for (GameObject* child : list->children()) {
            if (auto* other = child->getComponent<CityEventDialogItem>()) other->setHighlighted(other == &item);
        }
    }
    selectionJson = item.json;
    if (GameObject* ok = okButton.get()) ok->setActive(true);
}

void CityEventsDialog::onOkClick() { close(selectionJson); }

void CityEventsDialog::onCancelClick() { close(JsonNode()); }

void CityEventsDialog::close(const JsonNode& choice) {
    if (closing_) return;
    closing_ = true;
    engine::Handle<CityEventsDialog> self(this);
    auto finish = [self, choice] {
        CityEventsDialog* dialog = self.get();
        if (!dialog) return;
        ResultAction done = std::move(dialog->resultAction);
        dialog->resultAction = nullptr;
        if (done) done(choice);
        dialog->gameObject().destroy();
    };
    if (GameObject* panel = frame.get()) {
        DialogSupport::scaleOut(*panel).onComplete(finish);
    } else {
        finish();
    }
}

}  // namespace vorn
