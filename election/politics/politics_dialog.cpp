/*
 * Builds the modal dialog for choosing a political line and runs its three pages over one set of
 * widgets: a pool of choices, three slots and two buttons. Each page fills the pool and slots, a
 * drag moves items between them, and the next button writes the slots into the static pending JSON
 * before the following page is built. The pending copy outlives the dialog, since closing only
 * reports a result and `commit` hands the choices to the game. Items call back through `beginDrag`
 * and `endDrag`, and what is chosen is read from the slots' children rather than from a separate
 * list.
 */
#include "election/politics/politics_dialog.h"

#include <array>
#include <string_view>

#include "campaign/text_fit.h"
#include "core/analytics_utils.h"
#include "election/politics/politics_selection_item.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drag_drop.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

// Three slots and their two gaps take 3 * 200 + 2 * 80 = 760 of the panel's 1560 units, so the row
// sits centred with room on both sides.
constexpr Vector2 kPanelSize{1560, 960};
constexpr float kSlotSize = 200.0f;
constexpr float kSlotGap = 80.0f;
constexpr Vector2 kPoolSize{1400, 340};
constexpr float kPoolGap = 20.0f;

// The slots are stored under the string keys "0", "1" and "2" in each section of the politics
// JSON, so reading and writing must both go through here.
std::string slotKey(int slot) { return std::to_string(slot); }

// Slot 1 is the middle one: ids 0, 1 and 2 land at x = -280, 0 and 280. The `id - 1` centres the
// row only while there are three slots, so a change of `kSlots` needs a new formula here.
GameObject* buildSlot(GameObject& row, int id) {
    GameObject* slot = UiFactory::node(row, "slot" + std::to_string(id));
    const float x = (id - 1) * (kSlotSize + kSlotGap);
    UiFactory::rect(*slot).place({0.5f, 0.5f}, {kSlotSize, kSlotSize}, {x, 0});
    // The decoration is the slot's first child: a slot with more children holds a choice.
    GameObject* decoration = UiFactory::image(*slot, "decoration", Theme::track, Theme::roundedRect());
    UiFactory::rect(*decoration).stretchToParent();
    GameObject* number = UiFactory::text(*decoration, "number", std::to_string(id + 1), Theme::FontSize::number,
                                         Theme::mutedText);
    // The number must not take pointer hits itself, so they go to the decoration under it.
    number->getComponent<engine::Text>()->raycastTarget = false;
    return slot;
}

// `x` is measured from the panel's middle. Half the height is added to y, so the lower edge stays
// 40 units above the panel's bottom whatever size the style has.
engine::Button* buildButton(GameObject& panel, const char* name, const char* key, const Theme::ButtonStyle& style,
                            float x) {
    GameObject* object = Theme::button(panel, name, key, style);
    UiFactory::rect(*object).place({0.5f, 0.0f}, style.size, {x, 40 + style.size.y / 2});
    return object->getComponent<engine::Button>();
}

}  // namespace

// The widgets are created first and the first page is filled at the end, because the page code
// uses the title, pool, slots, drag area and both buttons without creating them. The action is
// stored on the component and stays there until `close` takes it.
PoliticsDialog* PoliticsDialog::show(ResultAction action) {
    GameObject* root = UiFactory::image(*DialogSupport::canvas(), "PoliticsDialog", Theme::backdrop);
    UiFactory::rect(*root).stretchToParent();
    root->setAsLastSibling();
    auto* dialog = root->addComponent<PoliticsDialog>();
    dialog->resultAction = std::move(action);

    GameObject* panel = UiFactory::image(*root, "frame", Theme::panel, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 0.5f}, kPanelSize);
    dialog->frame = panel->getComponent<engine::RectTransform>();

    GameObject* band = UiFactory::image(*panel, "titleBar", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*band).place({0.5f, 1.0f}, {kPanelSize.x, 120}, {0, -60});
    GameObject* logo = UiFactory::image(*band, "partyLogo", engine::Color::white());
    UiFactory::rect(*logo).place({0.0f, 0.5f}, {96, 96}, {80, 0});
    dialog->partyLogo = logo->getComponent<engine::Image>();
    if (CurrentGame::partyLogo) dialog->partyLogo->sprite = CurrentGame::partyLogo;
    GameObject* title = UiFactory::text(*band, "titleText", "", Theme::FontSize::title, Theme::lightText);
    UiFactory::rect(*title).place({0.5f, 0.5f}, {kPanelSize.x - 400, 100});
    dialog->titleText = title->getComponent<engine::Text>();

    GameObject* slots = UiFactory::node(*panel, "selectedItems");
    // The row hangs from the panel's top: its centre is at -150 - 100 = -250, so the slots begin
    // 30 units below the title bar, which is 120 high.
    UiFactory::rect(*slots).place({0.5f, 1.0f}, {kPanelSize.x, kSlotSize}, {0, -150 - kSlotSize / 2});
    for (int id = 0; id < kSlots; ++id) {
        GameObject* slot = buildSlot(*slots, id);
        // The handlers hold a handle instead of a raw pointer, so a callback that arrives after
        // the dialog is gone finds null and does nothing.
        engine::Handle<PoliticsDialog> self(dialog);
        slot->addComponent<engine::DropTarget>()->onDropped = [self, id](GameObject&) {
            PoliticsDialog* owner = self.get();
            // The dropped object itself is ignored; `dragingItem` says what is being moved.
            // Without one the drop is refused, so other draggable objects cannot fill a slot.
            if (!owner || !owner->dragingItem) return false;
            owner->onDrop(id);
            return true;
        };
        // Pushed in id order, so `selectedItems[id]` is slot `id`. `placedIn` and the item's
        // `place` rely on this.
        dialog->selectedItems.push_back(slot->getComponent<engine::RectTransform>());
    }

    GameObject* poolBack = UiFactory::image(*panel, "poolBgr", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*poolBack).place({0.5f, 0.5f}, {kPoolSize.x + 40, kPoolSize.y + 40}, {0, -95});
    GameObject* pool = UiFactory::node(*panel, "selectionRoot");
    UiFactory::rect(*pool).place({0.5f, 0.5f}, kPoolSize, {0, -95});
    auto* grid = pool->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = {PoliticsSelectionItem::kSize, PoliticsSelectionItem::kSize};
    grid->gridSpacing = {kPoolGap, kPoolGap};
    dialog->selectionRoot = pool;

    dialog->previousButton = buildButton(*panel, "previousButton", "CANCEL", Theme::cancelButton, -220);
    dialog->nextButton = buildButton(*panel, "nextButton", "NEXT", Theme::okButton, 220);
    engine::Handle<PoliticsDialog> self(dialog);
    dialog->previousButton->addListener([self] {
        if (PoliticsDialog* owner = self.get()) owner->onPreviousClick();
    });
    dialog->nextButton->addListener([self] {
        if (PoliticsDialog* owner = self.get()) owner->onNextClick();
    });

    // Last, so the dragged choice passes over the slots and the pool.
    GameObject* area = UiFactory::node(*panel, "dragArea");
    UiFactory::rect(*area).stretchToParent();
    dialog->dragArea = area;

    dialog->showIdeologyPage();
    DialogSupport::scaleIn(*panel, 0.8f);
    return dialog;
}

// Does nothing when no copy is pending, so a second call in a row is harmless. The game receives
// its own deep copy, and dropping the pending one marks it as used up.
void PoliticsDialog::commit() {
    if (!uncommittedPolitics.exists()) return;
    CurrentGame::setPolitics(uncommittedPolitics.deepCopy());
    uncommittedPolitics = JsonNode();
}

// Starts a new pending copy from the game's politics, also when the player steps back to this
// page, so what later pages had stored in the old copy is dropped.
void PoliticsDialog::showIdeologyPage() {
    activePage = "ideology";
    uncommittedPolitics = CurrentGame::politics().deepCopy();
    setFittedText(*titleText, Lang::text("POLITICS_SELECTION_TITLE"), Theme::FontSize::title);
    const JsonNode icons = ContentsData::json()["ideology"]["icons"];
    for (int i = 0; i < icons.count(); ++i) {
        // Choices already held by the game's politics are left out of the pool, because the loop
        // below creates them for their slots. Otherwise they would appear twice.
        if (CurrentGame::hasPolitics("ideology", i)) continue;
        PoliticsSelectionItem::create(*selectionRoot, i)->initIdeology(this, i);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const int chosen = CurrentGame::politics()["ideology"][slotKey(slot)].i();
        // An empty slot is stored as -1, and an index past the end of the icon list has no
        // picture. Both leave the slot empty.
        if (chosen < 0 || chosen >= icons.count()) continue;
        PoliticsSelectionItem* item = PoliticsSelectionItem::create(*selectionRoot, chosen);
        item->initIdeology(this, chosen);
        // Must follow the init call: `place` finds the slot through the owner set there and
        // returns early without one.
        item->place(slot);
    }
    // Has to come before the two steps below, because it makes both buttons interactable again and
    // would undo their locks.
    setButtons("CANCEL", "NEXT");
    // A first choice cannot be cancelled.
    previousButton->interactable = CurrentGame::hasPolitics();
    checkAllDone();
}

// Countries are identified by their key in the contents data. The index is only the key's position
// in that list, which gives the pool its order.
void PoliticsDialog::showCountriesPage() {
    activePage = "countries";
    setFittedText(*titleText, Lang::text("COUNRTY_SELECTION_TITLE"), Theme::FontSize::title);
    const JsonNode countries = ContentsData::json()["countries"];
    const std::vector<std::string> keys = countries.keys();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (CurrentGame::hasPolitics("countries", keys[i])) continue;
        PoliticsSelectionItem::create(*selectionRoot, i)->initCountry(this, i, keys[i]);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string chosen = CurrentGame::politics()["countries"][slotKey(slot)].str();
        // The `HasField` test also protects the search below, which has no end check and stops
        // only because the key is known to be in the list.
        if (chosen.empty() || !countries.HasField(chosen)) continue;
        int index = 0;
        while (keys[index] != chosen) ++index;
        PoliticsSelectionItem* item = PoliticsSelectionItem::create(*selectionRoot, index);
        item->initCountry(this, index, chosen);
        item->place(slot);
    }
    setButtons("PREVIOUS", "NEXT");
    checkAllDone();
}

// The player's own party is kept out of both the pool and the slots. `checkAllDone` is not needed
// here, since allies are optional and `setButtons` leaves the next button enabled.
void PoliticsDialog::showPartiesPage() {
    activePage = "party";
    setFittedText(*titleText, Lang::text("PARTY_ALLIANCE_SELECTION_TITLE"), Theme::FontSize::title);
    const JsonNode parties = CurrentGame::partyData();
    const std::vector<std::string> keys = parties.keys();
    const std::string own = CurrentGame::partyShortName();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (keys[i] == own || CurrentGame::hasPolitics("party", keys[i])) continue;
        PoliticsSelectionItem::create(*selectionRoot, i)->initParty(this, i, keys[i]);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string chosen = CurrentGame::politics()["party"][slotKey(slot)].str();
        if (chosen.empty() || chosen == own || !parties.HasField(chosen)) continue;
        int index = 0;
        while (keys[index] != chosen) ++index;
        PoliticsSelectionItem* item = PoliticsSelectionItem::create(*selectionRoot, index);
        item->initParty(this, index, chosen);
        item->place(slot);
    }
    setButtons("PREVIOUS", "OK");
}

// Also makes both buttons interactable, so a page that wants one locked must do it after this
// call. The label is expected as the button's first child.
void PoliticsDialog::setButtons(const char* previousKey, const char* nextKey) {
    for (auto [button, key] : {std::pair{previousButton.get(), previousKey}, std::pair{nextButton.get(), nextKey}}) {
        button->interactable = true;
        if (auto* label = button->gameObject().child(0)->getComponent<engine::Text>()) label->setText(Lang::text(key));
    }
    // Red only where it cancels; a step back is a plain button.
    const bool cancels = std::string_view(previousKey) == "CANCEL";
    previousButton->getComponent<engine::Image>()->setColor(cancels ? Theme::cancelButton.fill : Theme::primary);
}

void PoliticsDialog::clearPage() {
    // The items are collected before any is detached, since detaching changes the child lists
    // being walked. The drag area is included for a choice still held by the pointer, and slots
    // start at child 1 to keep their decoration.
    std::vector<GameObject*> items;
    for (GameObject* parent : {selectionRoot.get(), dragArea.get()}) {
        for (int i = 0; i < parent->childCount(); ++i) items.push_back(parent->child(i));
    }
    for (const auto& slot : selectedItems) {
        for (int i = 1; i < slot->gameObject().childCount(); ++i) items.push_back(slot->gameObject().child(i));
    }
    // Detached now, so the next page counts only its own choices this frame.
    for (GameObject* item : items) {
        item->setParent(nullptr, false);
        item->destroy();
    }
    dragingItem = {};
}

// Child 0 is the decoration, so a choice is child 1. A choice being dragged hangs under the drag
// area, so the slot it came from already counts as empty. `id` is not checked here; callers pass 0
// to `kSlots - 1`.
PoliticsSelectionItem* PoliticsDialog::placedIn(int id) const {
    engine::RectTransform* slot = selectedItems[id].get();
    if (!slot || slot->gameObject().childCount() <= 1) return nullptr;
    return slot->gameObject().child(1)->getComponent<PoliticsSelectionItem>();
}

// Placed items stop catching hits for the length of the drag, so that a drop over an occupied slot
// reaches the slot and not its occupant.
void PoliticsDialog::beginDrag(PoliticsSelectionItem& item) {
    setPlacedCatchHits(false);
    dragingItem = &item;
}

// Called once the item has settled in a slot or back in the pool, so `checkAllDone` counts the
// final state. The handle is cleared only if it still names this item.
void PoliticsDialog::endDrag(PoliticsSelectionItem& item) {
    if (dragingItem.get() == &item) dragingItem = {};
    setPlacedCatchHits(true);
    checkAllDone();
}

void PoliticsDialog::setPlacedCatchHits(bool catches) {
    for (int id = 0; id < kSlots; ++id) {
        if (PoliticsSelectionItem* placed = placedIn(id)) placed->setCatchesHits(catches);
    }
}

// The occupant leaves first, because `placedIn` looks only at child 1 and would go on reporting
// the old choice. It returns to the pool even when the new item came from another slot; the two
// are not swapped. The next button is updated later, by `endDrag`.
void PoliticsDialog::onDrop(int id) {
    PoliticsSelectionItem* item = dragingItem.get();
    if (!item || id < 0 || id >= kSlots) return;
    if (PoliticsSelectionItem* occupant = placedIn(id)) occupant->backToSelection();
    item->place(id);
}

// Ideologies and countries need all three slots filled, so two out of three keeps the next button
// locked. The party page passes with anything from no ally to three.
void PoliticsDialog::checkAllDone() {
    if (activePage == "party") {
        nextButton->interactable = true;
        return;
    }
    bool full = true;
    for (int id = 0; id < kSlots; ++id) full = full && placedIn(id);
    nextButton->interactable = full;
}

void PoliticsDialog::onNextClick() {
    if (closing_) return;
    // The choices are written through this copy and never assigned back, so the code relies on a
    // `JsonNode` copy sharing its data with the original. That is also why independent copies are
    // made with `deepCopy`.
    JsonNode pending = uncommittedPolitics;
    if (activePage == "ideology") {
        for (int id = 0; id < kSlots; ++id) {
            PoliticsSelectionItem* item = placedIn(id);
            // Stored before `clearPage`, which empties the slots. Ideologies are saved by number
            // with -1 for an empty slot, countries and parties by key with an empty string.
            pending["ideology"][slotKey(id)] = item ? item->index_ : -1;
        }
        clearPage();
        showCountriesPage();
    } else if (activePage == "countries") {
        for (int id = 0; id < kSlots; ++id) {
            PoliticsSelectionItem* item = placedIn(id);
            pending["countries"][slotKey(id)] = item ? item->indexStr : std::string();
        }
        clearPage();
        showPartiesPage();
    } else {
        std::array<int, kSlots> ideologies{};
        std::array<std::string, kSlots> countries, parties;
        for (int id = 0; id < kSlots; ++id) {
            PoliticsSelectionItem* item = placedIn(id);
            pending["party"][slotKey(id)] = item ? item->indexStr : std::string();
            // The earlier pages' items are gone by now, so their choices are read back from the
            // pending copy for the analytics record.
            ideologies[id] = pending["ideology"][slotKey(id)].i();
            countries[id] = pending["countries"][slotKey(id)].str();
            parties[id] = pending["party"][slotKey(id)].str();
        }
        if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logSelectPolitics(ideologies, countries, parties);
        close(true);
    }
}

// Stepping back stores nothing from the page being left. Only the ideology page has no page before
// it, so there the button closes the dialog with false.
void PoliticsDialog::onPreviousClick() {
    if (closing_) return;
    if (activePage == "party") {
        clearPage();
        showCountriesPage();
    } else if (activePage == "countries") {
        clearPage();
        showIdeologyPage();
    } else {
        close(false);
    }
}

// The `closing_` flag keeps a second click during the closing animation from running this again,
// so the action is called at most once. The canvas group blocks the remaining input in the
// meantime.
void PoliticsDialog::close(bool result) {
    if (closing_) return;
    closing_ = true;
    resultState = result;
    if (auto* group = gameObject().addComponent<engine::CanvasGroup>()) group->interactable = false;
    engine::Handle<PoliticsDialog> self(this);
    engine::RectTransform* panel = frame.get();
    DialogSupport::scaleOutThen(panel ? &panel->gameObject() : nullptr, [self] {
        PoliticsDialog* dialog = self.get();
        if (!dialog) return;
        // Dropped before it runs: the callback may open another dialog or load a screen.
        ResultAction action = std::move(dialog->resultAction);
        // A moved-from `std::function` is left in an unspecified state, so it is emptied
        // explicitly.
        dialog->resultAction = nullptr;
        // Copied to a local, like the action, because the dialog must not be read once it has been
        // destroyed.
        const bool result = dialog->resultState;
        dialog->gameObject().destroy();
        if (action) action(result);
    });
}

namespace {
// The pending copy is static and would outlast a reset, so it is registered to be cleared with the
// rest. The constant exists only to run the registration at start-up.
[[maybe_unused]] const bool kReset =
    engine::ResetRegistry::add("PoliticsDialog", [] { PoliticsDialog::uncommittedPolitics = JsonNode(); });
}  // namespace

}  // namespace vorn
