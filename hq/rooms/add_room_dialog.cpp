/*
 * Lets the player choose a room to build and pays for it. show() fills the dialog with one line
 * per kind offered for the slot; a click on a line selects it, and OK goes through the budget
 * check and, for some kinds, the choice of an employee before pay() takes the money. Paying and
 * cancelling both end in close(), which hands the result to resultAction once the dialog has
 * shrunk away. The flags busy_ and closing_ keep clicks from acting while an employee is being
 * chosen or the dialog is going.
 */
#include "hq/rooms/add_room_dialog.h"

#include "campaign/text_fit.h"
#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/select_vice_president_dialog.h"
#include "hq/rooms/room_works.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "state/stocks.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

// Positions below are measured from the panel's middle, so its edges lie at y 490 and -490: the
// title sits at 420 and the buttons at -410.
constexpr Vector2 kPanelSize{1700, 980};
constexpr Vector2 kCell{780, 150};

// Two columns of lines in a view that scrolls when the content offers more than fit.
GameObject* scrollingGrid(GameObject& panel) {
    GameObject* frame = UiFactory::node(panel, "roomList");
    UiFactory::rect(*frame).place({0.5f, 0.5f}, {1620, 680}, {0, 10});
    frame->addComponent<engine::Image>(engine::Color::clear());
    GameObject* viewport = UiFactory::node(*frame, "viewport");
    viewport->addComponent<engine::RectMask>();
    viewport->addComponent<engine::Image>(engine::Color::clear());
    GameObject* content = UiFactory::node(*viewport, "roomItemContents");
    auto& contentRect = UiFactory::rect(*content);
    // Tied to the top edge with its pivot there, the list grows downwards as lines are added and
    // starts at its first row.
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.setPivot({0.5f, 1});
    auto* grid = content->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = kCell;
    grid->gridSpacing = {Theme::Spacing::list * 2, Theme::Spacing::list};
    // Two cells of 780 take 1560 of the frame's 1620, which leaves 60 for the gap between the
    // columns and the side padding.
    grid->columns = 2;
    grid->padding = {10, 10, 8, 8};
    grid->childAlignment = {0.5f, 1.0f};
    content->addComponent<engine::ContentSizeFitter>();
    auto* scroll = frame->addComponent<engine::ScrollRect>();
    scroll->content = &contentRect;
    scroll->viewport = &UiFactory::rect(*viewport);
    return content;
}

void buildTemplate(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, kPanelSize);
    auto* dialog = root.addComponent<AddRoomDialog>();
    dialog->insideBgr = panel;
    engine::Text* title = WalletLayout::text(*panel, "ADD_ROOM_TITLE", "ADD_ROOM_TITLE", Theme::FontSize::title,
                                             {0, kPanelSize.y / 2 - 70}, {1400, 80}, Theme::primary);
    title->font = Theme::boldFont();
    dialog->roomItemContents = scrollingGrid(*panel);
    const float buttonsY = -kPanelSize.y / 2 + 80;
    WalletLayout::button(*panel, "cancelButton", "CANCEL", {-220, buttonsY}, {340, 104}, Theme::danger,
                         engine::bindMethod(*dialog, &AddRoomDialog::onCancelClick));
    dialog->okButton = WalletLayout::button(*panel, "okButton", "OK", {220, buttonsY}, {340, 104}, Theme::ok,
                                            engine::bindMethod(*dialog, &AddRoomDialog::onOkClick));
}

// The gold and budget coins are put at the same spot, so RoomDialogItem::init() must show exactly
// one of them.
GameObject* coin(GameObject& parent, const char* name, engine::Color color) {
    engine::Image* image = WalletLayout::icon(parent, name, {62, 0}, {44, 44}, color);
    image->sprite = Theme::circle();
    return &image->gameObject();
}

}  // namespace

RoomDialogItem* RoomDialogItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "RoomDialogItem", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta(kCell);
    auto* item = root->addComponent<RoomDialogItem>();
    item->selfImage = root->getComponent<engine::Image>();

    GameObject* thumb = UiFactory::image(*root, "thumbImage", engine::Color::white());
    UiFactory::rect(*thumb).place({0, 0.5f}, {126, 126}, {12, 0}, {0, 0.5f});
    item->thumbImage = thumb->getComponent<engine::Image>();
    // The picture must not catch the pointer, or clicks on it would miss the button on the line's
    // root.
    item->thumbImage->raycastTarget = false;

    // Texts between the picture and the price column.
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::large, {-20, 50}, {430, 42});
    item->titleText->font = Theme::boldFont();
    item->infoText = WalletLayout::text(*root, "infoText", "", Theme::FontSize::caption, {-20, -3}, {430, 72},
                                        Theme::mutedText);
    item->countText = WalletLayout::text(*root, "countText", "", Theme::FontSize::caption, {-20, -55}, {430, 30},
                                         Theme::primary);

    GameObject* price = UiFactory::node(*root, "priceArea");
    // The line is 780 wide, so its right edge is at x 390; this column covers 200 to 380.
    UiFactory::rect(*price).place({0.5f, 0.5f}, {180, 64}, {290, 30});
    item->priceArea = price;
    item->priceText = WalletLayout::text(*price, "priceText", "", Theme::FontSize::large, {-26, 0}, {120, 60});
    item->goldIcon = coin(*price, "goldIcon", Theme::gold);
    item->budgetIcon = coin(*price, "budgetIcon", Theme::budget);

    GameObject* salary = UiFactory::node(*root, "salaryArea");
    UiFactory::rect(*salary).place({0.5f, 0.5f}, {180, 60}, {290, -34});
    item->salaryArea = salary;
    item->salaryText = WalletLayout::text(*salary, "salaryText", "", Theme::FontSize::caption, {0, 0}, {180, 60},
                                          Theme::danger);

    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &RoomDialogItem::onClick));
    return item;
}

// Fills a line from the kind's entry in the content. The entry is kept in json because onOkClick()
// reads the kind and the price from it again.
void RoomDialogItem::init(AddRoomDialog* dialog, const JsonNode& prop) {
    owner = engine::Handle<AddRoomDialog>(dialog);
    json = prop;
    const std::string kind = prop["prefab"].str();
    gameObject().setName("RoomDialogItem_" + kind);
    setFittedText(*titleText, Lang::text(prop["name"].str()), Theme::FontSize::large);
    setFittedText(*infoText, Lang::text(prop["info"].str()), Theme::FontSize::caption);
    // With one room built of a maximum of 3, the label is followed by "1/3". The count is taken
    // when the dialog opens and is not refreshed afterwards.
    countText->setText(Lang::text("SUM_OF_ROOM") + std::to_string(CurrentGame::getRoomCount(kind)) + "/" +
                       std::to_string(prop["max"].i()));
    const bool priced = prop.HasField("price");
    // The price area is hidden for a kind without a "price", although its text and coin are still
    // set below.
    priceArea->setActive(priced);
    priceText->setText(std::to_string(prop["price"].i()));
    const bool gold = Stocks::isGold(prop);
    goldIcon->setActive(gold);
    budgetIcon->setActive(!gold);
    const bool paid = prop.HasField("salary");
    salaryArea->setActive(paid);
    if (paid) setFittedText(*salaryText, Lang::text("ROOM_DAILY_SALARY", {FormatArg(prop["salary"].i())}), Theme::FontSize::caption);
    if (prop.HasField("thumb")) thumbImage->sprite = ResourcePictures::sprite("BuildingHq/thumbs/" + prop["thumb"].str());
    setState(false);
}

void RoomDialogItem::setState(bool selected) {
    if (selfImage) selfImage->setColor(selected ? Theme::highlight : Theme::rowShade);
}

void RoomDialogItem::onClick() {
    if (AddRoomDialog* dialog = owner.get()) dialog->onItemClick(*this);
}

void AddRoomDialog::registerTemplate() { engine::Resources::addTemplate(kTemplate, buildTemplate); }

// Opens the dialog for a slot type. When the dialog cannot be created it returns null and
// resultAction is never called, so a caller waiting for an answer must check the result.
AddRoomDialog* AddRoomDialog::show(int slotType, ResultAction resultAction) {
    if (!engine::Resources::hasTemplate(kTemplate)) registerTemplate();
    GameObject* root = DialogSupport::create("AddRoomDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<AddRoomDialog>();
    dialog->resultAction = std::move(resultAction);
    // Nothing is selected yet; onItemClick() brings the button back with the first choice.
    dialog->okButton->setActive(false);
    dialog->json = ContentsData::json()["HQ"]["buildings"];
    for (const std::string& kind : RoomWorks::offeredKinds(slotType)) {
        RoomDialogItem::create(*dialog->roomItemContents)->init(dialog, dialog->json[kind]);
    }
    DialogSupport::scaleIn(*dialog->insideBgr, 0.0f);
    return dialog;
}

// Moves the highlight to the clicked line by setting the state of every line, which also clears
// the former choice. Further clicks are ignored while an employee is being chosen.
void AddRoomDialog::onItemClick(RoomDialogItem& item) {
    if (busy_ || closing_) return;
    for (GameObject* child : roomItemContents->children()) {
        if (auto* line = child->getComponent<RoomDialogItem>()) line->setState(line == &item);
    }
    selectedItem = engine::Handle<RoomDialogItem>(&item);
    okButton->setActive(true);
}

// Kind and price are copied out of the line here, so the later callbacks do not depend on the line
// or on the selection.
void AddRoomDialog::onOkClick() {
    RoomDialogItem* item = selectedItem.get();
    if (busy_ || closing_ || !item) return;
    const std::string kind = item->json["prefab"].str();
    const int price = item->json["price"].i();
    // The callbacks hold a handle instead of this, since the dialog may be destroyed before they
    // run; each one checks it first.
    engine::Handle<AddRoomDialog> self(this);
    // Every room is paid from the budget, whatever icon its line shows.
    Stocks::checkBudget(price, [self, kind, price] {
        AddRoomDialog* dialog = self.get();
        if (!dialog) return;
        const std::string type = RoomWorks::employeeType(kind);
        // An empty employee type means the kind hires nobody, and the room is paid for at once.
        if (type.empty()) {
            dialog->pay(kind, price, false);
            return;
        }
        // Until the employee choice answers, lines, OK and Cancel do nothing, so the room cannot
        // be paid for twice or cancelled halfway.
        dialog->busy_ = true;
        chooseEmployee(type, [self, kind, price](const JsonNode& employee) {
            AddRoomDialog* open = self.get();
            if (!open) return;
            // Cleared for either answer; otherwise the dialog would stay deaf to OK and Cancel
            // after a choice without an employee.
            open->busy_ = false;
            // Without an employee the room is not built: the choice of rooms stays open.
            if (!employee.exists() || employee.isNull()) return;
            open->pay(kind, price, true);
        });
    });
}

// Takes the price and closes with the chosen kind. It does not check the budget itself: it is
// reached only from inside the checkBudget() callback in onOkClick().
void AddRoomDialog::pay(const std::string& kind, int price, bool hired) {
    ScoreUtils::addData("addRoom", static_cast<float>(price));
    Stocks::setBudget(Stocks::budget() - price);
    if (AnalyticsUtils* analytics = VornRules::analytics) analytics->logHQContentEvent("hq_add_room", kind);
    // After a hire the dialog closes almost at once, in 0.01 seconds, instead of taking the usual
    // animation time.
    close(kind, hired ? 0.01f : DialogSupport::kAnimationSeconds);
}

void AddRoomDialog::onCancelClick() {
    if (busy_) return;
    // The empty kind tells resultAction that nothing was chosen.
    close({}, DialogSupport::kAnimationSeconds);
}

// The one way out of the dialog. The first call sets closing_, and later calls return, so
// resultAction is not answered twice.
void AddRoomDialog::close(const std::string& kind, float seconds) {
    if (closing_) return;
    closing_ = true;
    engine::Handle<AddRoomDialog> self(this);
    // The kind is captured by copy: onCancelClick() passes a temporary that is gone by the time
    // the animation ends.
    auto finish = [self, kind] {
        AddRoomDialog* dialog = self.get();
        if (!dialog) return;
        // The action is moved out before the dialog is destroyed and called last, so it neither
        // lives in a destroyed object nor runs while this dialog is still in place.
        ResultAction done = std::move(dialog->resultAction);
        dialog->resultAction = nullptr;
        dialog->gameObject().destroy();
        if (done) done(kind);
    };
    DialogSupport::scaleOutThen(insideBgr.get(), finish, seconds);
}

}  // namespace vorn
