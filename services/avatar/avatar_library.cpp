/*
 * Loads wardrobe recipes, colour tables, character templates and ready-made looks from JSON assets
 * and answers lookups on them. `reload` empties everything and reads it all again, putting up with
 * missing or broken assets: these give a warning and leave their part empty. Looks are returned as
 * copies, while recipes and colour tables are returned as pointers into the library, which hold
 * only until the next `reload`. Thumbnails are drawn on first request and cached.
 */
#include "services/avatar/avatar_library.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"

namespace services {

namespace {

// The search is case-sensitive, and a race without "Female" in its name counts as male.
bool femaleRace(std::string_view race) { return race.find("Female") != std::string_view::npos; }

nlohmann::json readAsset(const char* path) {
    const auto text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::warning(std::string("avatar asset missing: ") + path);
        // An empty object lets callers loop over the result or ask it for defaults without a check
        // of their own.
        return nlohmann::json::object();
    }
    // The last argument turns exceptions off; bad text then comes back as a discarded value,
    // tested below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::warning(std::string("avatar asset unreadable: ") + path);
        return nlohmann::json::object();
    }
    return doc;
}

void readLooks(const nlohmann::json& doc, const char* path, std::map<std::string, AvatarRecipe, std::less<>>& out) {
    for (const auto& [name, look] : doc.items()) {
        std::string error;
        // Turned back into text so that looks in assets and saved recipes go through the same
        // parser. A look that fails is left out, and the others still load.
        auto recipe = AvatarRecipe::parse(look.dump(), &error);
        if (recipe) {
            out[name] = std::move(*recipe);
        } else {
            engine::Log::warning(std::string(path) + " " + name + ": " + error);
        }
    }
}

}  // namespace

bool WardrobeRecipe::fitsRace(std::string_view race) const {
    for (const auto& r : races) {
        if (r == race) return true;
    }
    // Races of other model sets wear what their gender wears.
    for (const auto& r : races) {
        // A recipe for "HumanFemale" fits "ElfFemale", since both names contain "Female", but not
        // "HumanMale". A recipe that lists no races fits none.
        if (femaleRace(r) == femaleRace(race)) return true;
    }
    return false;
}

AvatarLibrary& AvatarLibrary::instance() {
    static AvatarLibrary library;
    return library;
}

void AvatarLibrary::reload() {
    recipes_.clear();
    colorTables_.clear();
    templates_.clear();
    readyMade_.clear();
    // Cached pictures are keyed by recipe name and race, not by colour, so they would show the old
    // colour after a change in the wardrobe.
    thumbnails_.clear();

    const auto wardrobe = readAsset("avatar/wardrobe");
    for (const auto& item : wardrobe.value("recipes", nlohmann::json::array())) {
        WardrobeRecipe r;
        r.name = item.value("name", "");
        r.slot = item.value("slot", "");
        r.shape = item.value("shape", "");
        r.colorName = item.value("colorName", "");
        // A colour that is left out or cannot be read becomes white, so the recipe itself is kept.
        r.color = colorFromHex(item.value("color", "FFFFFF")).value_or(engine::Color::white());
        for (const auto& race : item.value("races", nlohmann::json::array())) {
            if (race.is_string()) r.races.push_back(race.get<std::string>());
        }
        // Lookups go by name and slot, so an entry lacking either could not be found and is
        // skipped.
        if (!r.name.empty() && !r.slot.empty()) recipes_.push_back(std::move(r));
    }
    const auto tables = readAsset("avatar/ColorTables");
    for (const auto& [name, colors] : tables.items()) {
        // Creates the table even when it has no colours, so `colorTable` returns an empty list for
        // it and null only for an unknown name.
        auto& table = colorTables_[name];
        for (const auto& c : colors) {
            table.push_back({c.value("name", ""), colorFromHex(c.value("color", "")).value_or(engine::Color::white())});
        }
    }
    readLooks(readAsset("avatar/templates"), "avatar/templates", templates_);
    readLooks(readAsset("avatar/ReadyMadeLeaders"), "avatar/ReadyMadeLeaders", readyMade_);
}

const WardrobeRecipe* AvatarLibrary::recipe(std::string_view name) const {
    for (const auto& r : recipes_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

const WardrobeRecipe* AvatarLibrary::findRecipe(std::string_view slot, std::string_view name,
                                                std::string_view race) const {
    const WardrobeRecipe* r = recipe(name);
    // Only the first recipe of that name is tested against slot and race, so names have to be
    // unique across slots. Unknown name, wrong slot and wrong race all give null.
    return r && r->slot == slot && r->fitsRace(race) ? r : nullptr;
}

std::shared_ptr<engine::Texture> AvatarLibrary::thumbnail(const WardrobeRecipe& recipe, std::string_view race) const {
    const std::string key = recipe.name + "|" + std::string(race);
    if (auto it = thumbnails_.find(key); it != thumbnails_.end()) return it->second;
    // A swatch of the recipe's colour on the race's background, framed by slot.
    constexpr int kSize = 64;
    const engine::Color background = femaleRace(race) ? engine::Color{0.93f, 0.86f, 0.9f} : engine::Color{0.85f, 0.89f, 0.95f};
    // The smaller the inset, the larger the swatch.
    const int inset = recipe.slot == "Hair" ? 8 : recipe.slot == "Chest" ? 12 : 20;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The bottom margin is half the inset. For "Hair", inset 8, the swatch covers x 8 to
            // 55 and y 8 to 59, which is 48 by 52 pixels.
            const bool inside = x >= inset && x < kSize - inset && y >= inset && y < kSize - inset / 2;
            const engine::Color c = inside ? recipe.color : background;
            // Rows are stored one after another with four bytes a pixel: x 8, y 8 starts at byte
            // (8 * 64 + 8) * 4 = 2080.
            std::uint8_t* p = &pixels[(y * kSize + x) * 4];
            // The cast cuts off the fraction, so 0.93 gives 237 (from 237.15). Components have to
            // lie between 0 and 1 to fit the byte.
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    }
    auto texture = engine::Texture::fromPixels(kSize, kSize, std::move(pixels));
    thumbnails_[key] = texture;
    return texture;
}

const std::vector<NamedColor>* AvatarLibrary::colorTable(std::string_view name) const {
    auto it = colorTables_.find(name);
    return it == colorTables_.end() ? nullptr : &it->second;
}

std::optional<AvatarRecipe> AvatarLibrary::characterTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) return std::nullopt;
    // A copy, so an avatar can change its look without altering the template.
    return it->second;
}

std::vector<std::string> AvatarLibrary::templateNames() const {
    std::vector<std::string> names;
    // The map is sorted, so names come out in alphabetical order and not in that of the asset.
    for (const auto& [name, look] : templates_) names.push_back(name);
    return names;
}

std::vector<std::string> AvatarLibrary::readyMadeModels() const {
    std::vector<std::string> names;
    for (const auto& [name, look] : readyMade_) names.push_back(name);
    return names;
}

std::optional<AvatarRecipe> AvatarLibrary::readyMadeLook(std::string_view mesh) const {
    auto it = readyMade_.find(mesh);
    if (it == readyMade_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AvatarLibrary::savedRecipeText(std::string_view path) const {
    // A refused path and a missing text both give no value, so the caller cannot tell them apart.
    if (!engine::Resources::isValidPath(path)) return std::nullopt;
    return engine::Resources::loadText("avatar/" + std::string(path));
}

}  // namespace services
