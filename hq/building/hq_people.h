#pragma once
// The people of the headquarters: the leader and the vice president as avatars, the staff
// as low-poly people, each moving a little where it stands so the building looks busy.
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
    // An employee by person id ("vice_1"): the saved character, else the default body.
    static engine::GameObject* spawnPerson(std::string_view personId, engine::GameObject& parent);
    // The avatar has finished building (a staff person always has).
    static bool isReady(const engine::GameObject& person);
};

}  // namespace vorn
