#include "campaign/city/city_items_dialog.h"

#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/stocks.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

void buildCityItemsDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1240, 980});
    auto* dialog = root.addComponent<CityItemsDialog>();
    dialog->frame = panel;
    dialog->cityText = WalletLayout::text(*panel, "cityText", "", Theme::FontSize::title, {0, 425}, {1100, 90});
    dialog->cityText->font = Theme::boldFont();
    dialog->contents = WalletLayout::list(*panel, "contents", {0, 15}, {1120, 680}, Theme::Spacing::list);
    WalletLayout::button(*panel, "cancelButton", "CANCEL", {-220, -415}, {340, 104}, Theme::danger,
                         engine::bindMethod(*dialog, &CityItemsDialog::onCancelClick));
    dialog->okButton = WalletLayout::button(*panel, "okButton", "OK", {220, -415}, {340, 104}, Theme::ok,
                                            engine::bindMethod(*dialog, &CityItemsDialog::onOkClick));
}

const char* priceKey(bool news) { return news ? "newsPrice" : "price"; }

}  // namespace

CityItemsDialogItem* CityItemsDialogItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "CityItemsDialogItem", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({1120, 155});
    auto* item = root->addComponent<CityItemsDialogItem>();
    item->highlight = root->getComponent<engine::Image>();
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::large, {-110, 38}, {860, 64});
    item->titleText->font = Theme::boldFont();
    item->infoText = WalletLayout::text(*root, "infoText", "", Theme::FontSize::small, {-110, -30}, {860, 84},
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
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &CityItemsDialogItem::onClick));
    return item;
}

void CityItemsDialogItem::init(CityItemsDialog* dialog, const JsonNode& entry, const std::string& objectName,
                               bool isNews) {
    owner = dialog;
    json = entry;
    gameObject().setName("CityItemsDialogItem_" + objectName);
    if (engine::Text* text = titleText.get()) setFittedText(*text, Lang::text(entry["title"].str()), Theme::FontSize::large);
    const std::string info = isNews ? Lang::text("CITY_BUILDING_NEWS_INFO") : Lang::text(entry["info"].str());
    if (engine::Text* text = infoText.get()) setFittedText(*text, info, Theme::FontSize::small);
    const bool priced = entry.HasField("price");
    if (GameObject* area = priceArea.get()) area->setActive(priced);
    if (engine::Text* text = priceText.get()) text->setText(std::to_string(entry[priceKey(isNews)].i()));
    const bool gold = entry["currency"].str() == "gold";
    if (GameObject* coin = goldIcon.get()) coin->setActive(gold);
    if (GameObject* coin = budgetIcon.get()) coin->setActive(!gold);
    setHighlighted(false);
}

void CityItemsDialogItem::setHighlighted(bool on) {
    if (engine::Image* image = highlight.get()) image->setColor(on ? Theme::highlight : Theme::rowShade);
}

void CityItemsDialogItem::onClick() {
    if (CityItemsDialog* dialog = owner.get()) dialog->onItemClick(*this);
}

CityItemsDialog* CityItemsDialog::open(ResultAction resultAction) {
    if (!engine::Resources::hasTemplate("Dialogs/CityItemsDialog")) {
        engine::Resources::addTemplate("Dialogs/CityItemsDialog", buildCityItemsDialog);
    }
    GameObject* root = DialogSupport::create("CityItemsDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<CityItemsDialog>();
    dialog->resultAction = std::move(resultAction);
    if (engine::Text* text = dialog->cityText.get()) text->setText(Map::selectedCity);
    if (GameObject* ok = dialog->okButton.get()) ok->setActive(false);
    return dialog;
}

void CityItemsDialog::listBuildings(int type, bool news) {
    slotType = type;
    isNews = news;
    GameObject* list = contents.get();
    if (!list) return;
    for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
        if (entry["slotType"].i() != type) continue;
        const std::string name = entry["name"].str();
        if (CurrentGame::getCityItems(Map::selectedCity, name).isObject()) continue;
        CityItemsDialogItem::create(*list)->init(this, entry, name, news);
    }
}

CityItemsDialog* CityItemsDialog::show(int type, ResultAction resultAction) {
    CityItemsDialog* dialog = open(std::move(resultAction));
    if (!dialog) return nullptr;
    dialog->listBuildings(type, false);
    fitTexts(dialog->gameObject());
    if (GameObject* panel = dialog->frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
    return dialog;
}

CityItemsDialog* CityItemsDialog::showNews(int type, ResultAction resultAction) {
    CityItemsDialog* dialog = open(std::move(resultAction));
    if (!dialog) return nullptr;
    dialog->listBuildings(type, true);
    fitTexts(dialog->gameObject());
    if (GameObject* panel = dialog->frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
    return dialog;
}

CityItemsDialog* CityItemsDialog::showActions(const std::string& itemName, ResultAction resultAction) {
    CityItemsDialog* dialog = open(std::move(resultAction));
    if (!dialog) return nullptr;
    if (GameObject* list = dialog->contents.get()) {
        int index = 0;
        for (const JsonNode& action : ContentsData::jsonMap()["cityItemsActions"][itemName]["actions"]) {
            CityItemsDialogItem::create(*list)->init(dialog, action, std::to_string(index++), false);
        }
    }
    fitTexts(dialog->gameObject());
    if (GameObject* panel = dialog->frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
    return dialog;
}

void CityItemsDialog::onItemClick(CityItemsDialogItem& item) {
    if (closing_) return;
    if (GameObject* list = contents.get()) {
        for (GameObject* child : list->children()) {
            if (auto* other = child->getComponent<CityItemsDialogItem>()) other->setHighlighted(other == &item);
        }
    }
    selectionJson = item.json;
    if (GameObject* ok = okButton.get()) ok->setActive(true);
}

void CityItemsDialog::onOkClick() {
    if (closing_ || !selectionJson.isObject()) return;
    if (mayChoose && !mayChoose(selectionJson)) {
        close(JsonNode());
        return;
    }
    if (!selectionJson.HasField("price")) {
        close(selectionJson);
        return;
    }
    // The currency is only an icon: every price here is paid from the budget.
    const int price = selectionJson[priceKey(isNews)].i();
    engine::Handle<CityItemsDialog> self(this);
    Stocks::checkBudget(price, [self, price] {
        if (!self) return;
        Stocks::setBudget(Stocks::budget() - price);
        self->close(self->selectionJson);
    });
}

void CityItemsDialog::onCancelClick() { close(JsonNode()); }

void CityItemsDialog::close(const JsonNode& choice) {
    if (closing_) return;
    closing_ = true;
    engine::Handle<CityItemsDialog> self(this);
    auto finish = [self, choice] {
        CityItemsDialog* dialog = self.get();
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
