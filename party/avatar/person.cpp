/*
 * Makes a figure from the male template first and dresses it later, when the avatar reports that
 * it is created and a saved recipe can be loaded. The vice president takes the same path with the
 * id from the current game; only the type is changed on the returned leader.
 */
#include "party/avatar/person.h"

#include "engine/core/log.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"
#include "state/current_game.h"

namespace vorn {

namespace {

constexpr std::string_view kPersonTemplate = "PersonMale";
constexpr int kFramesToSettle = 4;

}  // namespace

Leader* Person::spawn(std::string_view _name, engine::GameObject* _parent) {
    Leader* person = Leader::make(_parent, std::string(_name), "person");
    services::Avatar* made = services::Avatar::create(kPersonTemplate, &person->gameObject());
    person->avatar = engine::Handle<services::Avatar>(made);
    const auto recipe = services::AvatarLibrary::instance().savedRecipeText("CharacterRecipes/" + std::string(_name));
    if (!recipe) engine::Log::warning("person recipe not found: CharacterRecipes/" + std::string(_name));
    engine::Handle<Leader> self(person);
    std::string text = recipe.value_or("");
    // The figure may be gone before the avatar is created, so the callback goes through a handle
    // and stops if either is missing.
    made->onCreated([self, text] {
        Leader* leader = self.get();
        services::Avatar* a = leader ? leader->avatar.get() : nullptr;
        if (!a) return;
        if (!text.empty()) a->loadRecipe(text);
        // Read after the recipe, which may replace the male template's gender.
        leader->isFemale = a->isFemale();
        leader->startRoutine(leader->waitFrames(kFramesToSettle));
    });
    return person;
}

Leader* Person::spawnVicePresident(engine::GameObject* _parent) {
    const JsonNode vice = CurrentGame::vicePresident();
    if (!vice.exists() || vice["id"].str().empty()) return nullptr;
    Leader* person = spawn(vice["id"].str(), _parent);
    person->type = "vice";
    return person;
}

}  // namespace vorn
