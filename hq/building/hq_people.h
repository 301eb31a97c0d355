#pragma once
// The people of the headquarters: the leader, the vice president, the hired employees and the
// staff, all avatars through the `Leader` wrapper, each turning a little where it stands.
#include <string_view>

#include "base/json_node.h"
#include "engine/core/game_object.h"

namespace vorn {

class HqPeople {
public:
    // Spawns the person a room's "people" entry names ("leader", "vice", an employee type a
    // room hires, or a staff id) under `parent`, facing the camera; null when the entry names
    // nobody (no vice president or employee of that type chosen).
    static engine::GameObject* spawn(std::string_view id, engine::GameObject& parent);
    // The leader's avatar: the real leader's model, else the customised body.
    static engine::GameObject* spawnLeader(engine::GameObject& parent);
    // An employee by person id ("vice_1", "staff_anket"): the saved character, else the default body.
    static engine::GameObject* spawnPerson(std::string_view personId, engine::GameObject& parent);
    // The avatar has finished building.
    static bool isReady(const engine::GameObject& person);
    // Once the avatar is ready: the animation set of the room's "people" entry ("animator", as
    // the leader overrides it), then its "animTrigger" followed by `suffix`, and with a
    // "pivotBone" the avatar moved onto that bone by the entry's transform keys.
    static void animate(engine::GameObject& person, const JsonNode& entry, const std::string& suffix);
};

}  // namespace vorn
