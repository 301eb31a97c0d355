#pragma once
// The avatar system's own assets, read from the resources "avatar/...": the wardrobe
// recipes (what can be worn in which slot, by which races), the colour tables, the
// character templates, the looks of the ready-made leader models and the saved characters
// ("CharacterRecipes/<id>").
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "services/avatar/avatar_recipe.h"

namespace engine {
class Texture;
}

namespace services {

struct WardrobeRecipe {
    std::string name;
    std::string slot;
    std::string shape;      // which piece the humanoid builder lays on the body
    std::string colorName;  // the shared colour that tints it; empty: its own colour
    engine::Color color;
    std::vector<std::string> races;

    bool fitsRace(std::string_view race) const;
};

struct NamedColor {
    std::string name;
    engine::Color color;
};

class AvatarLibrary {
public:
    static AvatarLibrary& instance();
    // Reads the assets again (after the resource folders changed).
    void reload();

    const WardrobeRecipe* recipe(std::string_view name) const;
    // The recipe of that name for the slot, when the race can wear it.
    const WardrobeRecipe* findRecipe(std::string_view slot, std::string_view name, std::string_view race) const;
    // A small picture of the recipe as the race wears it; the same picture on every call.
    std::shared_ptr<engine::Texture> thumbnail(const WardrobeRecipe& recipe, std::string_view race) const;

    const std::vector<NamedColor>* colorTable(std::string_view name) const;
    std::optional<AvatarRecipe> characterTemplate(std::string_view name) const;
    std::vector<std::string> templateNames() const;
    std::vector<std::string> readyMadeModels() const;
    std::optional<AvatarRecipe> readyMadeLook(std::string_view mesh) const;
    // "CharacterRecipes/vice_1": the saved text, or empty.
    std::optional<std::string> savedRecipeText(std::string_view path) const;

private:
    AvatarLibrary() { reload(); }
    std::vector<WardrobeRecipe> recipes_;
    std::map<std::string, std::vector<NamedColor>, std::less<>> colorTables_;
    std::map<std::string, AvatarRecipe, std::less<>> templates_;
    std::map<std::string, AvatarRecipe, std::less<>> readyMade_;
    mutable std::map<std::string, std::shared_ptr<engine::Texture>> thumbnails_;
};

}  // namespace services
