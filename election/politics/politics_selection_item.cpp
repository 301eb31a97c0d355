/*
 * Implements one draggable choice tile, which lives in the dialog's pool, in one of its slots or,
 * while dragged, in the drag area. `create` builds the widgets and one of the init methods then
 * sets the owner, identity and picture, which has to happen before the tile can be placed or
 * dragged. A drag lifts the tile out of its parent; a drop makes the dialog call `place`, and a
 * drag that ends without one sends it back to the pool. `isPlaced` carries that outcome from the
 * drop to the end of the drag.
 */
#include "election/politics/politics_selection_item.h"

#include "campaign/text_fit.h"
#include "election/politics/politics_dialog.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/theme.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

PoliticsSelectionItem* PoliticsSelectionItem::create(GameObject& parent, int index) {
    GameObject* root = UiFactory::image(parent, "item_" + std::to_string(index), Theme::primary, Theme::roundedRect());
    UiFactory::rect(*root).place({0.5f, 0.5f}, {kSize, kSize});
    GameObject* face = UiFactory::image(*root, "frame", Theme::panel, Theme::roundedRect());
    UiFactory::rect(*face).stretchToParent();
    // Inset by the rim on each side, so the root's own colour shows around the face as a border.
    // The face, icon and label ignore the pointer, which leaves the root to receive it.
    UiFactory::rect(*face).setOffsetMin({Theme::Spacing::rim, Theme::Spacing::rim});
    UiFactory::rect(*face).setOffsetMax({-Theme::Spacing::rim, -Theme::Spacing::rim});
    face->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* icon = UiFactory::image(*root, "icon", engine::Color::white());
    icon->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* caption = UiFactory::text(*root, "label", "", Theme::FontSize::caption, Theme::text);
    UiFactory::rect(*caption).place({0.5f, 0.0f}, {kSize - 16, 44}, {0, 28});
    caption->getComponent<engine::Text>()->raycastTarget = false;
    // `setCatchesHits` works through this group and does nothing without it.
    root->addComponent<engine::CanvasGroup>();

    auto* item = root->addComponent<PoliticsSelectionItem>();
    item->index_ = index;
    item->rect = root->getComponent<engine::RectTransform>();
    item->frameImage = face->getComponent<engine::Image>();
    item->iconImage = icon->getComponent<engine::Image>();
    item->label = caption->getComponent<engine::Text>();
    return item;
}

// An empty caption hides the label and centres a 112-unit picture; with a caption the picture
// shrinks to 92 and moves up by 16.
void PoliticsSelectionItem::showPicture(const std::string& picture, const std::string& caption) {
    engine::Image* icon = iconImage.get();
    engine::Text* text = label.get();
    if (!icon || !text) return;
    icon->sprite = ResourcePictures::sprite(picture);
    const bool captioned = !caption.empty();
    // A named choice keeps room under its picture for the name.
    UiFactory::rect(icon->gameObject()).place({0.5f, 0.5f}, captioned ? engine::Vector2{92, 92} : engine::Vector2{112, 112},
                                               {0, captioned ? 16.0f : 0.0f});
    text->gameObject().setActive(captioned);
    if (captioned) setFittedText(*text, caption, Theme::FontSize::caption);
}

// Ideologies are saved by number, so the key is cleared and `index_` alone identifies the choice.
void PoliticsSelectionItem::initIdeology(PoliticsDialog* _owner, int _index) {
    owner = _owner;
    index_ = _index;
    indexStr.clear();
    showPicture("Ideology/icons/" + ContentsData::json()["ideology"]["icons"][_index].str(), "");
}

// The key is kept because it is what the dialog saves; the index serves only to order the pool.
// The title is a language key and is translated here, while a party's name is shown as it stands.
void PoliticsSelectionItem::initCountry(PoliticsDialog* _owner, int _index, const std::string& _indexStr) {
    owner = _owner;
    index_ = _index;
    indexStr = _indexStr;
    const JsonNode country = ContentsData::json()["countries"][_indexStr];
    showPicture("Countries/" + country["id"].str(), Lang::text(country["title"].str()));
}

void PoliticsSelectionItem::initParty(PoliticsDialog* _owner, int _index, const std::string& _indexStr) {
    owner = _owner;
    index_ = _index;
    indexStr = _indexStr;
    const JsonNode party = CurrentGame::partyData()[_indexStr];
    showPicture("party-icons/" + party["icon"].str(), party["name"].str());
}

// An early return leaves `isPlaced` as it was, so a dragged tile that found no slot still goes
// back to the pool. Anchors, pivot, position and size are set again because the pool and the drag
// leave their own values behind.
void PoliticsSelectionItem::place(int placeId) {
    PoliticsDialog* dialog = owner.get();
    if (!dialog || placeId < 0 || placeId >= static_cast<int>(dialog->selectedItems.size())) return;
    engine::RectTransform* slot = dialog->selectedItems[placeId].get();
    if (!slot) return;
    gameObject().setParent(&slot->gameObject(), false);
    if (auto* element = getComponent<engine::LayoutElement>()) element->ignoreLayout = false;
    engine::RectTransform& own = *rect;
    own.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own.setPivot({0.5f, 0.5f});
    own.setAnchoredPosition({0, 0});
    own.setSizeDelta({kSize, kSize});
    isPlaced = true;
}

void PoliticsSelectionItem::backToSelection() {
    PoliticsDialog* dialog = owner.get();
    GameObject* pool = dialog ? dialog->selectionRoot.get() : nullptr;
    if (!pool) return;
    isPlaced = false;
    // An occupant pushed out during a drag had stopped catching hits with the placed ones.
    setCatchesHits(true);
    gameObject().setParent(pool, false);
    // The pool stays in the order the page made it.
    int at = 0;
    // Finds the place after the last tile whose index is not larger. With 0, 2 and 5 in the pool,
    // index 3 sets `at` to 1, then 2, and goes in between 2 and 5. The tile itself was just
    // appended, so skipping it shifts no other position.
    for (int i = 0; i < pool->childCount(); ++i) {
        GameObject* child = pool->child(i);
        if (child == &gameObject()) continue;
        const auto* other = child->getComponent<PoliticsSelectionItem>();
        if (other && other->index_ <= index_) at = i + 1;
    }
    gameObject().setSiblingIndex(at);
    engine::RectTransform& own = *rect;
    // Back to top-left anchors for the pool's grid, since a slot or a drag had anchored the tile
    // at the centre.
    own.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    own.setSizeDelta({kSize, kSize});
}

void PoliticsSelectionItem::setCatchesHits(bool catches) {
    if (auto* group = getComponent<engine::CanvasGroup>()) group->blocksRaycasts = catches;
}

// If the drag is refused, `dragging_` stays false and the later drag events are ignored.
// `isPlaced` is cleared so that only a new drop can keep the tile out of the pool, and its own
// hits are switched off so the pointer reaches the slot beneath. The closing `onDrag` call puts it
// under the pointer at once, as its old position means nothing in the new parent.
void PoliticsSelectionItem::onBeginDrag(engine::PointerEventData& event) {
    PoliticsDialog* dialog = owner.get();
    if (!dialog || dialog->isClosing() || !dialog->dragArea) return;
    dragging_ = true;
    dialog->beginDrag(*this);
    isPlaced = false;
    gameObject().setParent(dialog->dragArea.get(), false);
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setPivot({0.5f, 0.5f});
    setCatchesHits(false);
    onDrag(event);
}

void PoliticsSelectionItem::onDrag(engine::PointerEventData& event) {
    PoliticsDialog* dialog = owner.get();
    if (!dragging_ || !dialog || !dialog->dragArea) return;
    auto* area = dialog->dragArea->getComponent<engine::RectTransform>();
    const engine::Vector2 local = area->screenToLocal(event.position);
    const engine::Vector2 centre = area->rect().center();
    // The local point is measured from the area's pivot but the tile is anchored at the centre, so
    // the centre is subtracted. If the pivot were the lower left corner of the 1560 x 960 area,
    // the point (780, 480) would become (0, 0).
    rect->setAnchoredPosition(local - centre);
}

// Relies on the drop being delivered first, since `isPlaced` is how a successful one is
// recognised. The dialog is told last, when the tile has its final parent, so its count of filled
// slots is right.
void PoliticsSelectionItem::onEndDrag(engine::PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    PoliticsDialog* dialog = owner.get();
    if (!isPlaced) backToSelection();
    setCatchesHits(true);
    if (dialog) dialog->endDrag(*this);
}

}  // namespace vorn
