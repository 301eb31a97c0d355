#pragma once
// Persons other than the leader (the vice president, employees, the balcony): a `Leader`
// of type "person" or "vice" whose avatar is a saved character ("CharacterRecipes/<id>").
#include <string_view>

#include "engine/core/game_object.h"
#include "party/avatar/leader.h"

namespace vorn {

class Person {
public:
    // The object is named after the id; a recipe the library lacks gives the plain male
    // person, with a warning.
    static Leader* spawn(std::string_view _name, engine::GameObject* _parent);
    // The person of the game's vice president ("HQ"."vice"."id"), of type "vice"; none
    // while the game has no vice president.
    static Leader* spawnVicePresident(engine::GameObject* _parent);
};

}  // namespace vorn
