#pragma once
// The furniture catalogue of the selected room in the "interior" mode: the categories along
// the top, the items of the chosen one below (green while in the room, priced until owned),
// and the pointer on the room itself: a press picks a piece up, a drag moves it within its
// bounds, a release keeps it where it stands clear of the others and inside the room, or
// puts it back. A release on a portrait's red button takes that portrait down.
#include <optional>
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"

namespace vorn {

class InteriorItem;
class InteriorObject;
class RoomHq;
class TabloDeleteButton;

class InteriorMenu : public engine::Component {
public:
    // The piece being dragged, or none; the camera stands still while there is one.
    static engine::Handle<InteriorObject> selectedInterior;
    static constexpr float kPickDistance = 100.0f;

    InteriorMenu() = default;
    InteriorMenu(const InteriorMenu&) = delete;

    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::GameObject> categoryContents;
    engine::Handle<engine::GameObject> itemContents;
    engine::Handle<engine::GameObject> needNote;
    engine::Handle<engine::GameObject> infoPanel;
    // The room kind's catalogue, the chosen category's id.
    JsonNode roomJson;
    std::string selectedCat;

    // The panel under `ui` ("interiorMenu"), hidden until the mode shows it.
    static InteriorMenu* build(engine::GameObject& ui);

    void init(RoomHq& room);
    void refreshCategory(const std::string& selected);
    void refreshItems();
    void unselectAllItemsBut(const InteriorItem* selectedItem);
    // The item's information text above the catalogue, where it covers neither the room nor
    // the buy question; none for an item without one.
    void showInfo(const JsonNode& item);
    RoomHq* room() const { return room_.get(); }
    JsonNode selectedCategory() const { return roomJson[selectedCat]; }
    // Forgets the room (leaving the mode).
    void clear();

protected:
    void update() override;
    void onDestroy() override;

private:
    std::optional<engine::Vector3> pointOnPlane(engine::Vector2 screen) const;
    void press(engine::Vector2 screen);
    void drag(engine::Vector2 screen);
    void release(engine::Vector2 screen);
    TabloDeleteButton* deleteButtonUnder(engine::Vector2 screen) const;

    engine::Handle<RoomHq> room_;
    engine::Handle<TabloDeleteButton> pressedButton_;
    engine::Vector3 prevHitPos_{};
    engine::Vector3 unclamped_{};
    bool outside_ = false;
};

}  // namespace vorn
