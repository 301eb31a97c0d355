#pragma once
// The ideology icons the rally and the debate ask about: content "ideology"."icons", icon i
// being the ideology with id i, each picture from "Ideology/icons/<name>".
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace vorn {

struct IdeologyIcon {
    int id = -1;
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;  // none when the picture is missing
};

class IdeologyIcons {
public:
    // Every icon of the content, by id.
    static std::vector<IdeologyIcon> all();
    // `count` icons drawn without repeats: each draw takes a uniformly random index of what is
    // left. Content with fewer icons gives all it has, with a warning naming `game`.
    static std::vector<IdeologyIcon> choose(int count, const char* game);
};

}  // namespace vorn
