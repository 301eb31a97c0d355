/*
 * Builds the catalogue panel, fills it from the room kind's JSON, and turns the pointer's moves
 * over the room into furniture moves. Data runs from init through refreshCategory, which rebuilds
 * the tabs, to refreshItems, which rebuilds the strip of items. Each frame update sends the
 * pointer to press, drag or release, which share the picked piece, its unclamped position and the
 * last point hit. A drag changes only the piece's transform; a good drop writes the place into its
 * state and saves, a bad one rebuilds the room from that state. Until both a room and cam are set,
 * update does nothing.
 */
#include "hq/rooms/interior_menu.h"

#include <cmath>

#include "campaign/text_fit.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/room_hq.h"
#include "hq/camera/pan_camera.h"
#include "hq/rooms/interior_catalogue.h"
#include "hq/rooms/interior_item.h"
#include "hq/rooms/interior_object.h"
#include "hq/rooms/tablo_delete_button.h"
#include "state/lang.h"
#include "state/rule_hooks.h"
#include "ui/theme.h"

namespace vorn {

// Static, so it is shared by all menus and outlives each one; that is why release, clear,
// onDestroy and the registered reset each empty it.
engine::Handle<InteriorObject> InteriorMenu::selectedInterior;

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

const bool kReset = engine::ResetRegistry::add("InteriorMenu", [] { InteriorMenu::selectedInterior = {}; });

// A release this far past a piece's bounds is a drop outside the room.
constexpr float kOutsideSlack = 0.25f;

// Three nested nodes: the frame scrolls, the viewport cuts off what sticks out, and the content
// grows with its items. The content is returned because the items are parented to it.
GameObject* itemStrip(GameObject& panel) {
    GameObject* frame = UiFactory::node(panel, "itemList");
    UiFactory::rect(*frame).place({0.5f, 0}, {1280, 210}, {0, 16}, {0.5f, 0});
    frame->addComponent<engine::Image>(engine::Color::clear());
    GameObject* viewport = UiFactory::node(*frame, "viewport");
    viewport->addComponent<engine::RectMask>();
    viewport->addComponent<engine::Image>(engine::Color::clear());
    GameObject* content = UiFactory::node(*viewport, "itemContents");
    auto& rect = UiFactory::rect(*content);
    // Held at the left edge over the full height, with the pivot on the left too, so the row grows
    // to the right and x = 0 shows its first item; refreshItems relies on this to rewind the list.
    rect.setAnchors({0, 0}, {0, 1});
    rect.setPivot({0, 0.5f});
    auto* row = content->addComponent<engine::HorizontalLayoutGroup>();
    row->spacing = Theme::Spacing::list;
    row->childAlignment = {0, 0.5f};
    row->padding = {10, 10, 0, 0};
    content->addComponent<engine::ContentSizeFitter>();
    auto* scroll = frame->addComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->content = &rect;
    scroll->viewport = &UiFactory::rect(*viewport);
    return content;
}

}  // namespace

InteriorMenu* InteriorMenu::build(GameObject& ui) {
    GameObject* panel = UiFactory::image(ui, "interiorMenu", Theme::glass, Theme::roundedRect());
    // Right of the back button, below the room.
    UiFactory::rect(*panel).place({0.5f, 0}, {1320, 320}, {150, 20}, {0.5f, 0});
    auto* menu = panel->addComponent<InteriorMenu>();
    GameObject* tabs = UiFactory::node(*panel, "categoryContents");
    UiFactory::rect(*tabs).place({0.5f, 1}, {1280, 70}, {0, -14}, {0.5f, 1});
    auto* row = tabs->addComponent<engine::HorizontalLayoutGroup>();
    row->spacing = Theme::Spacing::list;
    row->childAlignment = {0, 0.5f};
    row->padding = {10, 10, 0, 0};
    menu->categoryContents = tabs;
    menu->itemContents = itemStrip(*panel);
    // The note lies over the same area as the item strip. They don't clash, because refreshItems
    // leaves the strip empty whenever it shows the note.
    GameObject* note = UiFactory::text(*panel, "needNote", "", Theme::FontSize::large, Theme::text);
    UiFactory::rect(*note).place({0.5f, 0}, {1200, 180}, {0, 30}, {0.5f, 0});
    menu->needNote = note;
    GameObject* info = UiFactory::image(*panel, "infoPanel", Theme::infoPanel, Theme::roundedRect());
    // Anchored to the panel's top edge by its own bottom edge, so it floats 12 units above the
    // panel.
    UiFactory::rect(*info).place({0.5f, 1}, {1100, 70}, {0, 12}, {0.5f, 0});
    // The strip hangs outside the panel, over the view of the room; its image must not catch the
    // pointer, or update would take a press there for one on the catalogue.
    info->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* infoText = UiFactory::text(*info, "infoText", "", Theme::FontSize::body, Theme::lightText);
    auto& infoRect = UiFactory::rect(*infoText);
    infoRect.setOffsetMin({24, 4});
    infoRect.setOffsetMax({-24, -4});
    info->setActive(false);
    menu->infoPanel = info;
    panel->setActive(false);
    return menu;
}

// Binds the room and opens the first category its kind has. A kind with an empty catalogue gets no
// tabs.
void InteriorMenu::init(RoomHq& room) {
    room_ = engine::Handle<RoomHq>(&room);
    roomJson = InteriorCatalogue::ofKind(room.kind);
    const auto keys = roomJson.keys();
    refreshCategory(keys.empty() ? std::string() : keys.front());
}

// An empty room_ stops update at its first line. The tabs and items stay as they are until the
// next init rebuilds them.
void InteriorMenu::clear() {
    room_ = {};
    selectedInterior = {};
    pressedButton_ = {};
}

// Rebuilds all tabs rather than recolouring them, so the highlight follows from the id alone.
void InteriorMenu::refreshCategory(const std::string& selected) {
    selectedCat = selected;
    // The text belonged to an item of the list that is about to be replaced.
    infoPanel->setActive(false);
    for (GameObject* child : categoryContents->children()) child->destroyImmediate();
    for (const std::string& id : roomJson.keys()) {
        InteriorCategoryItem* tab = InteriorCategoryItem::create(*categoryContents);
        tab->init(this, id, roomJson[id]);
        tab->setState(id == selectedCat);
    }
    refreshItems();
}

// Also runs after a portrait is taken down, so the items are made anew against the room's changed
// state.
void InteriorMenu::refreshItems() {
    for (GameObject* child : itemContents->children()) child->destroyImmediate();
    const JsonNode category = selectedCategory();
    const JsonNode interiors = room_ ? room_->stateJson["interiors"] : JsonNode();
    // A category that stands on others (a plant on a desk) waits until those are furnished.
    std::string missing;
    // Only the first unfurnished slot is named. If a category needs "desk" and the room's
    // interiors have no "desk" field, the note shows the title of the category that fills that
    // slot, and no items are listed.
    for (const JsonNode& needed : category["needSlots"]) {
        if (interiors.HasField(needed.str())) continue;
        const JsonNode other = room_ ? InteriorCatalogue::categoryOfSlot(room_->kind, needed.str()) : JsonNode();
        missing = Lang::text(other["title"].str());
        break;
    }
    needNote->setActive(!missing.empty());
    if (!missing.empty()) {
        setFittedText(*needNote->getComponent<engine::Text>(), Lang::text("INTERIOR_NEEDS_FIRST", {FormatArg(missing)}),
                      Theme::FontSize::large);
        return;
    }
    int index = 0;
    // An item's id is its position in the category's list, counted from 0.
    for (const JsonNode& item : category["items"]) InteriorItem::create(*itemContents)->init(this, index++, item);
    // The list starts at its first item.
    UiFactory::rect(*itemContents).setAnchoredPosition({0, 0});
}

void InteriorMenu::showInfo(const JsonNode& item) {
    const bool has = item.HasField("info");
    infoPanel->setActive(has);
    if (has) setFittedText(*infoPanel->getComponentInChildren<engine::Text>(), Lang::text(item["info"].str()), Theme::FontSize::body);
}

// Passing null unselects every item, since none of them equals it.
void InteriorMenu::unselectAllItemsBut(const InteriorItem* selectedItem) {
    for (GameObject* child : itemContents->children()) {
        if (auto* item = child->getComponent<InteriorItem>(); item && item != selectedItem) item->setState(false);
    }
}

void InteriorMenu::onDestroy() { selectedInterior = {}; }

// --- the pointer on the room ---

void InteriorMenu::update() {
    if (!room_ || !cam) return;
    // All pieces are checked, not just the dragged one: moving one piece onto another turns both
    // red, and moving it off must clear both.
    for (InteriorObject* piece : room_->furniture()) piece->refreshCollision();
    const engine::Pointer p = engine::Input::primaryPointer();
    if (!p.present) return;
    // The catalogue is tested only at the press, so a drag begun in the room goes on when the
    // pointer crosses the panel. A release after a press on the catalogue finds nothing picked and
    // does nothing.
    if (p.down) {
        // A press on the catalogue or a dialog belongs to them.
        if (engine::EventSystem::isPointerOverGameObject(p.fingerId)) return;
        press(p.position);
    } else if (p.held && selectedInterior) {
        drag(p.position);
    } else if (p.up) {
        release(p.position);
    }
}

// Where the pointer's ray meets the picked piece's plane: the wall for pictures, the floor
// for the rest, so the piece stays under the pointer.
std::optional<Vector3> InteriorMenu::pointOnPlane(Vector2 screen) const {
    InteriorObject* piece = selectedInterior.get();
    if (!piece) return std::nullopt;
    const engine::Ray ray = cam->screenPointToRay(screen);
    const Vector3 at = piece->transform().position();
    // Solves the ray for the one coordinate that is fixed on the plane. With the camera at y = 3,
    // a ray falling 0.5 per unit and a piece at y = 0.3, t = (0.3 - 3) / -0.5 = 5.4.
    const float along = piece->onWall ? ray.direction.z : ray.direction.y;
    // A ray almost parallel to the plane would divide by nearly zero and throw the piece far away.
    if (std::fabs(along) < 1e-4f) return std::nullopt;
    const float t = piece->onWall ? (at.z - ray.origin.z) / along : (at.y - ray.origin.y) / along;
    // The plane lies behind the camera along this ray, so there is no point to drag to.
    if (t <= 0.0f) return std::nullopt;
    return ray.origin + ray.direction * t;
}

TabloDeleteButton* InteriorMenu::deleteButtonUnder(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, PanCamera::kRayLength,
                                              engine::layerBit(PanCamera::kButtonLayer), true);
    return hit && hit->gameObject ? hit->gameObject->getComponent<TabloDeleteButton>() : nullptr;
}

void InteriorMenu::press(Vector2 screen) {
    // The button is tried before the furniture, so pressing one does not also pick up the picture
    // it sits on.
    if (TabloDeleteButton* button = deleteButtonUnder(screen)) {
        pressedButton_ = engine::Handle<TabloDeleteButton>(button);
        return;
    }
    const engine::Ray ray = cam->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kPickDistance,
                                              engine::layerBit(InteriorObject::kInteriorLayer), true);
    if (!hit || !hit->gameObject) return;
    auto* piece = hit->gameObject->getComponent<InteriorObject>();
    // Only the pieces of the room being furnished move.
    if (!piece || piece->gameObject().parent() != room_->interiorsRoot.get()) return;
    selectedInterior = engine::Handle<InteriorObject>(piece);
    // The drag adds its steps to this position, so it starts where the piece stands, not at the
    // point hit.
    unclamped_ = piece->transform().localPosition();
    outside_ = false;
    if (const auto point = pointOnPlane(screen)) prevHitPos_ = *point;
}

void InteriorMenu::drag(Vector2 screen) {
    InteriorObject* piece = selectedInterior.get();
    const auto point = pointOnPlane(screen);
    if (!piece || !point) return;
    engine::GameObject* root = piece->gameObject().parent();
    // Both points are taken into the furniture root's space, where the bounds and the stored
    // positions live. Using their difference keeps the piece from jumping its centre under the
    // pointer.
    const Vector3 from = root->transform().inverseTransformPoint(prevHitPos_);
    const Vector3 to = root->transform().inverseTransformPoint(*point);
    // The pointer's own way, which the piece follows as far as its bounds let it.
    unclamped_.x += to.x - from.x;
    if (piece->onWall) {
        unclamped_.y += to.y - from.y;
    } else {
        unclamped_.z += to.z - from.z;
    }
    const MyConstraints& b = piece->constraints;
    const float second = piece->onWall ? unclamped_.y : unclamped_.z;
    const float lo = piece->onWall ? b.minY : b.minZ, hi = piece->onWall ? b.maxY : b.maxZ;
    // With maxX = 3, a way to 3.2 is still inside and the piece rests at 3; at 3.3 it counts as
    // dropped outside, though the piece itself still shows at 3.
    outside_ = b.active && (unclamped_.x < b.minX - kOutsideSlack || unclamped_.x > b.maxX + kOutsideSlack ||
                            second < lo - kOutsideSlack || second > hi + kOutsideSlack);
    // clampIntoBounds works on the transform, so the free position goes in first. unclamped_ keeps
    // the overshoot, and the pointer has to come back over it before the piece leaves the edge.
    piece->transform().setLocalPosition(unclamped_);
    piece->clampIntoBounds();
    prevHitPos_ = *point;
}

void InteriorMenu::release(Vector2 screen) {
    if (TabloDeleteButton* pressed = pressedButton_.get()) {
        pressedButton_ = {};
        // The button acts only if the release is on the same one as the press, so sliding off it
        // cancels.
        if (deleteButtonUnder(screen) == pressed && pressed->press()) refreshItems();
        return;
    }
    InteriorObject* piece = selectedInterior.get();
    // Emptied before the checks, so every way out below leaves nothing picked.
    selectedInterior = {};
    if (!piece) return;
    piece->refreshCollision();
    // The drag never touched the stored state, so rebuilding from it undoes the move; false keeps
    // a try-on in the room.
    if (piece->collided() || outside_) {
        // Back to where it was stored.
        room_->refreshInterior(false);
        return;
    }
    const Vector3 at = piece->transform().localPosition();
    JsonNode entry = piece->stateJson;
    // A stored px also marks a picture as hung by hand: from then on the room no longer looks for
    // a free spot for it. Only the two axes the piece can be dragged along are stored.
    entry.add("px", JsonNode(at.x));
    if (piece->onWall) {
        entry.add("py", JsonNode(at.y));
    } else {
        entry.add("pz", JsonNode(at.z));
    }
    RuleHooks::save();
}

}  // namespace vorn
