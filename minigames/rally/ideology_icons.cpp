/*
 * Reads the ideology icons from the content and draws random selections from them. all() builds a
 * new list on each call, so choose() can empty its copy freely, and an icon keeps its content
 * index as id wherever it lands in the selection.
 */
#include "minigames/rally/ideology_icons.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"

namespace vorn {

std::vector<IdeologyIcon> IdeologyIcons::all() {
    std::vector<IdeologyIcon> icons;
    const JsonNode names = ContentsData::json()["ideology"]["icons"];
    for (int id = 0; id < names.count(); ++id) {
        IdeologyIcon icon;
        icon.id = id;
        icon.name = names[id].str();
        icon.sprite = ResourcePictures::sprite("Ideology/icons/" + icon.name);
        icons.push_back(std::move(icon));
    }
    return icons;
}

std::vector<IdeologyIcon> IdeologyIcons::choose(int count, const char* game) {
    std::vector<IdeologyIcon> left = all();
    if (static_cast<int>(left.size()) < count) {
        engine::Log::warning(std::string(game) + ": the content has " + std::to_string(left.size()) +
                             " ideology icons, " + std::to_string(count) + " are needed; playing with those");
    }
    std::vector<IdeologyIcon> chosen;
    // The second condition ends the draw early when the content is short of icons.
    while (static_cast<int>(chosen.size()) < count && !left.empty()) {
        const int at = engine::Random::rangeExclusive(0, static_cast<int>(left.size()));
        chosen.push_back(std::move(left[at]));
        // The icon was moved out above, so its slot must go, or a later draw could return an
        // emptied entry.
        left.erase(left.begin() + at);
    }
    return chosen;
}

}  // namespace vorn
