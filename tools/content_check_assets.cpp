// Rules for the resources the documents name: pictures, colour tables, songs.
#include <sstream>

#include "tools/content_checker.h"

namespace vorn::tools {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Turns the resource names in the content document into paths under options_.contentDir and
// reports those with no regular file there. checkContentAssets walks the document, joins names to
// the folder their section uses, and leaves garage, interiors, colour tables and songs to methods
// of their own. Every path ends in requireFile, pictures by way of requirePicture, and a miss goes
// to problem() without stopping the walk. A name that is absent or not a string is passed over,
// except a song's "var", which is reported.
void ContentChecker::requireFile(const char* file, const std::string& path, const fs::path& relative) {
    if (!fs::is_regular_file(options_.contentDir / relative)) {
        problem(file, path, "resource " + relative.generic_string() + " does not exist");
    }
}

// Takes the name without its extension: "party-icons/fox" becomes assets/party-icons/fox.png. The
// map checks call this as well, so a change to the folder or the extension affects both documents.
void ContentChecker::requirePicture(const char* file, const std::string& path, const std::string& resource) {
    requireFile(file, path, fs::path("assets") / (resource + ".png"));
}

void ContentChecker::checkContentAssets(const ordered_json& c) {
    if (c.contains("ideology") && c["ideology"].contains("icons") && c["ideology"]["icons"].is_array()) {
        for (const auto& icon : c["ideology"]["icons"]) {
            if (icon.is_string())
                requirePicture(kContentFile, "ideology.icons", "Ideology/icons/" + icon.get<std::string>());
        }
    }
    for (const auto& [tag, party] : child(c, "parties").items()) {
        if (!party.contains("icon") || !party["icon"].is_string()) continue;
        // One icon name stands for two pictures, so "fox" needs both party-icons/fox.png and
        // party-flags/fox.png.
        requirePicture(kContentFile, "parties." + tag + ".icon", "party-icons/" + party["icon"].get<std::string>());
        requirePicture(kContentFile, "parties." + tag + ".icon", "party-flags/" + party["icon"].get<std::string>());
    }
    for (const auto& slot : child(c, "custom-parties")) {
        if (slot.value("type", "") != "logo" || !slot.contains("items") || !slot["items"].is_string()) continue;
        // The slot holds the name of another top-level list, and that name is also the picture
        // folder. A slot whose items is "marks" makes the entry "star" in c["marks"] need
        // assets/marks/star.png.
        std::string list = slot["items"].get<std::string>();
        for (const auto& name : child(c, list)) {
            if (name.is_string()) requirePicture(kContentFile, list, list + "/" + name.get<std::string>());
        }
    }
    for (const auto& [key, country] : child(c, "countries").items()) {
        if (country.contains("id") && country["id"].is_string()) {
            requirePicture(kContentFile, "countries." + key + ".id", "Countries/" + country["id"].get<std::string>());
        }
    }
    if (c.contains("HQ") && c["HQ"].contains("buildings") && c["HQ"]["buildings"].is_object()) {
        for (const auto& [kind, room] : c["HQ"]["buildings"].items()) {
            if (room.contains("thumb") && room["thumb"].is_string()) {
                requirePicture(kContentFile, "HQ.buildings." + kind + ".thumb",
                               "BuildingHq/thumbs/" + room["thumb"].get<std::string>());
            }
            for (const auto& button : child(room, "menu")) {
                if (button.contains("icon") && button["icon"].is_string()) {
                    requirePicture(kContentFile, "HQ.buildings." + kind + ".menu",
                                   "menuHqSprites/" + button["icon"].get<std::string>());
                }
            }
        }
    }
    checkGaragePictures(c);
    checkInteriorPictures(c);
    for (const auto& [tag, party] : child(c, "parties").items()) {
        for (const auto& skin : child(party, "skins")) {
            if (skin.contains("texture") && skin["texture"].is_string()) {
                requirePicture(kContentFile, "parties." + tag + ".skins",
                               "party-bus-skins/" + skin["texture"].get<std::string>());
            }
        }
    }
    for (const auto& texture : child(child(c, "customParty"), "secondSkins")) {
        // These entries carry their full path below assets, so no folder is put in front, unlike
        // the party skins above.
        if (texture.is_string()) requirePicture(kContentFile, "customParty.secondSkins", texture.get<std::string>());
    }
    checkColourTables(c);
    checkSongs(c);
}

// Gives one empty result for a missing key, a value that is not a string and a node that is not an
// object, so callers need a single empty() test. contains() must come before the subscript,
// because reading an absent key of a const object is undefined in nlohmann json.
std::string ContentChecker::textOf(const ordered_json& node, const char* key) {
    return node.is_object() && node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : "";
}

// Picks one kind of picture per item, in the order texture, prefab, action; later keys are not
// looked at once one is filled. Folder and name are joined with no separator, so resourceFolder
// has to bring its own slash: "Garage/" and "red" give Garage/red, and Garage/red_thumb as well
// when the category sets thumbs.
void ContentChecker::checkGarageItem(const std::string& path, const ordered_json& category, const ordered_json& item) {
    std::string folder = textOf(category, "resourceFolder");
    bool thumbs = category.value("thumbs", false);
    if (std::string texture = textOf(item, "texture"); !texture.empty()) {
        requirePicture(kContentFile, path, folder + texture);
        if (thumbs) requirePicture(kContentFile, path, folder + texture + "_thumb");
    } else if (std::string prefab = textOf(item, "prefab"); !prefab.empty()) {
        // A prefab is not a picture itself, so only its thumbnail is required, whatever the thumbs
        // flag says.
        requirePicture(kContentFile, path, folder + prefab + "_thumb");
    } else if (std::string action = textOf(item, "action"); !action.empty()) {
        requirePicture(kContentFile, path, folder + action);
    }
}

void ContentChecker::checkGaragePictures(const ordered_json& c) {
    for (const auto& [name, category] : child(child(c, "garage"), "bus").items()) {
        std::string path = "garage.bus." + name;
        for (const auto& item : child(category, "items")) checkGarageItem(path, category, item);
        // overrideItems names a list that each party must hold under that key. Its items are
        // checked with this category's folder and thumbs flag, but reported under the party's
        // path.
        std::string list = textOf(category, "overrideItems");
        if (list.empty()) continue;
        for (const auto& [tag, party] : child(c, "parties").items()) {
            if (!party.contains(list)) {
                problem(kContentFile, "parties." + tag + "." + list,
                        "missing: garage category \"" + name + "\" takes its items from it");
                continue;
            }
            for (const auto& item : party[list]) checkGarageItem("parties." + tag + "." + list, category, item);
        }
    }
}

void ContentChecker::checkInteriorPictures(const ordered_json& c) {
    for (const auto& [room, categories] : child(c, "interiors").items()) {
        for (const auto& [id, category] : categories.items()) {
            std::string path = "interiors." + room + "." + id;
            for (const auto& item : child(category, "items")) {
                std::string texture = textOf(item, "texture");
                if (!texture.empty()) requirePicture(kContentFile, path, texture);
                // A named thumb takes the place of the derived one. With texture "sofa" and thumbs
                // set, sofa and sofa_thumb are needed; adding thumb "sofa_small" asks for sofa and
                // sofa_small instead.
                if (std::string thumb = textOf(item, "thumb"); !thumb.empty()) {
                    requirePicture(kContentFile, path, thumb);
                } else if (!texture.empty()) {
                    if (category.value("thumbs", false)) requirePicture(kContentFile, path, texture + "_thumb");
                } else if (std::string prefab = textOf(item, "prefab"); !prefab.empty()) {
                    requirePicture(kContentFile, path, prefab + "_thumb");
                }
            }
        }
    }
}

void ContentChecker::checkColourTables(const ordered_json& c) {
    // Splits a comma-separated list, so "warm, cold" needs ColorTables/warm.json and
    // ColorTables/cold.json.
    auto require = [&](const std::string& path, const std::string& names) {
        std::stringstream list(names);
        for (std::string name; std::getline(list, name, ',');) {
            // A piece made of spaces only is erased whole here, as find_first_not_of gives npos.
            // On the next line npos + 1 wraps to 0, which is a valid start in the now empty
            // string, so "a, ,b" yields just a and b.
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            if (!name.empty()) requireFile(kContentFile, path, fs::path("assets/ColorTables") / (name + ".json"));
        }
    };
    for (const auto& [tag, leader] : child(c, "leaders").items()) {
        for (const auto& cls : child(leader, "classes")) {
            for (const auto& [key, category] : child(cls, "categories").items()) {
                std::string path = "leaders." + tag + ".categories." + key;
                require(path, textOf(category, "colorTable"));
                for (const auto& item : child(category, "items")) require(path, textOf(item, "colorTable"));
            }
        }
    }
}

// Splits songs into two groups: those in resourcesSongs must exist as .ogg files in assets/songs,
// and other party songs as .mp3 files in the mp3 folder beside assets. The set has to be full
// before the start song and the party lists are tested against it.
void ContentChecker::checkSongs(const ordered_json& c) {
    std::set<std::string> resourceSongs;
    const ordered_json& common = child(c, "commonParams");
    for (const auto& song : child(common, "resourcesSongs")) {
        if (!song.is_string()) continue;
        resourceSongs.insert(song.get<std::string>());
        requireFile(kContentFile, "commonParams.resourcesSongs",
                    fs::path("assets/songs") / (song.get<std::string>() + ".ogg"));
    }
    if (common.contains("startSelectedSong") && common["startSelectedSong"].is_string() &&
        !resourceSongs.count(common["startSelectedSong"].get<std::string>())) {
        problem(kContentFile, "commonParams.startSelectedSong",
                "must be one of resourcesSongs, a new game cannot download it first");
    }
    auto checkList = [&](const std::string& path, const ordered_json& songs) {
        for (const auto& song : songs) {
            if (!song.contains("var") || !song["var"].is_string()) {
                problem(kContentFile, path, "a song without \"var\"");
                continue;
            }
            std::string var = song["var"].get<std::string>();
            // A resource song was already looked for as .ogg above, so no .mp3 is asked for.
            if (!resourceSongs.count(var)) requireFile(kContentFile, path, fs::path("mp3") / (var + ".mp3"));
        }
    };
    for (const auto& [tag, party] : child(c, "parties").items()) {
        checkList("parties." + tag + ".songs", child(party, "songs"));
    }
    checkList("customParty.songs", child(child(c, "customParty"), "songs"));
}

}  // namespace vorn::tools
