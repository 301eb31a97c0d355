#pragma once
// A customisable character of the avatar system. It is made from a template or a saved
// recipe, reports "created" on the frame after it was made, and "updated" after every
// rebuild; changes to slots, colours and body values show after the next `build`. Every
// request completes with its notification, also when a recipe is missing (then with a
// warning and the piece left off), so nothing waits forever.
//
// The body is a low-poly humanoid ("Model", its first child) posed by an Animator and a
// PoseRig on the avatar's object.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "services/avatar/avatar_recipe.h"

namespace services {

class Avatar : public engine::Component {
public:
    using Callback = std::function<void()>;

    explicit Avatar(AvatarRecipe look = {}) : look_(std::move(look)) {}
    Avatar(const Avatar& other) : Component(other), look_(other.look_), tint_(other.tint_), visible_(other.visible_) {}

    // From a character template ("AvatarMale", or "Leaders/AvatarMale"); an unknown template
    // gives the default male body, with a warning.
    static Avatar* create(std::string_view templateName, engine::GameObject* parent = nullptr);
    // From a saved recipe text; an unreadable text gives the default male body, with a warning.
    static Avatar* createFromRecipe(std::string_view recipeText, engine::GameObject* parent = nullptr);

    bool isCreated() const { return created_; }
    // Runs at once when already created.
    void onCreated(Callback callback);
    // Runs after each rebuild until removed.
    int addUpdatedListener(Callback callback);
    void removeUpdatedListener(int id);

    const std::string& race() const { return look_.race; }
    bool isFemale() const { return look_.isFemale(); }
    // An empty name clears the slot.
    void setSlot(std::string_view slot, std::string_view recipeName);
    std::string slotRecipe(std::string_view slot) const;
    void setSharedColor(std::string_view name, engine::Color color);
    std::optional<engine::Color> sharedColor(std::string_view name) const;
    void setDna(std::string_view name, float value);
    float dna(std::string_view name) const;

    // Rebuilds the body at the next frame and then reports "updated". Calls in one frame merge.
    void build();
    bool buildPending() const { return buildPending_; }
    // Takes the saved look (race included) and rebuilds.
    void loadRecipe(std::string_view recipeText);
    const AvatarRecipe& recipe() const { return look_; }

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // The first joint of that name, or null.
    engine::GameObject* joint(std::string_view name) const;
    std::optional<engine::Vector3> jointPosition(std::string_view name) const;
    engine::GameObject* model() const;

    engine::Animator* animator() const { return getComponent<engine::Animator>(); }
    // Loads the controller ("Animators/..."); false, with the old one kept, when it is missing.
    bool setAnimator(std::string_view resourcePath);

    // Moves the colour every part is multiplied by (white is none) to `target`.
    engine::TweenHandle tweenTint(engine::Color target, float seconds);
    engine::Color tint() const { return tint_; }
    void setTint(engine::Color tint);

protected:
    void awake() override;
    void update() override;

private:
    void rebuild();
    void applyVisibility();

    AvatarRecipe look_;
    engine::Color tint_ = engine::Color::white();
    bool visible_ = true;
    bool created_ = false;
    bool buildPending_ = false;
    std::vector<Callback> createdCallbacks_;
    std::map<int, Callback> updatedListeners_;
    std::vector<std::pair<engine::Handle<engine::MeshRenderer>, engine::Color>> baseColors_;
    int nextListener_ = 1;
};

// A ready-made leader model ("Leaders/" + mesh): built at once, with its own joint names as
// well ("head", "spine", "hand_L", "hand_R"), an Animator and a PoseRig. Null with an error
// line for an unknown model.
engine::GameObject* createReadyMadeModel(std::string_view mesh, engine::GameObject* parent = nullptr);

// Registers "Leaders/<template>" and "Leaders/<ready-made model>" as resource templates,
// for the templates and models the library holds now.
void registerAvatarTemplates();

}  // namespace services
