#pragma once
// A button of the selected room's menu, made from one entry of the room kind's "menu"
// ({"title", "icon", "action", "price"}); its action runs on the headquarters.
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class RoomHq;

class RoomHqMenuButton : public engine::Component {
public:
    static constexpr engine::Vector2 kSize{250, 180};

    RoomHqMenuButton() = default;
    RoomHqMenuButton(const RoomHqMenuButton&) = default;

    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::GameObject> iconImage;
    engine::Handle<engine::Text> titleText;
    JsonNode stateJson;
    JsonNode json;

    // A button named after its action under `parent`, for `room`.
    static RoomHqMenuButton* create(engine::GameObject& parent, RoomHq* room, const JsonNode& entry);
    void init(const JsonNode& stateJson, const JsonNode& json);
    void onClick();
    // On its way out: taps no longer act.
    void setLeaving() { leaving_ = true; }

private:
    engine::Handle<RoomHq> room_;
    bool leaving_ = false;
};

}  // namespace vorn
