#pragma once
// The player's leader, and the other persons (vice president, employees, the balcony), as
// every scene shows them: an object "Leader" (or the person's id) holding either the avatar
// system's character built from the game's choices or a real leader's ready-made model.
//
//   Leader* leader = Leader::spawn(stage);
//   leader->onAvatarReady([leader] { leader->animator()->setTrigger("wave"); });
//
// `current` is the leader on screen; spawning another replaces it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/animation/animator.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"

namespace vorn {

class Leader : public engine::Component {
public:
    using Action = std::function<void()>;

    static engine::Handle<Leader> current;
    engine::Handle<services::Avatar> avatar;
    engine::Handle<engine::GameObject> realAvatar;
    std::string type = "leader";  // "leader", "person" or "vice"
    bool isFemale = false;
    Action avatarReadyAction;
    bool snapToBoneDone = false;
    bool avatarCanUse = false;
    std::map<std::string, std::string> currentSlotRecipe;
    std::map<std::string, std::string> prevSlotRecipe;
    bool hideState = false;  // true: kept hidden once ready
    engine::RoutineHandle animatorTimer;

    Leader() = default;
    // A leader is spawned, never copied with its tree.
    Leader(const Leader&) = delete;

    // The game's leader under `parent`, replacing `current`.
    static Leader* spawn(engine::GameObject* parent);
    // Destroys `current`.
    static void destroy();

    // At once when ready, else when it becomes ready (one waiting action; a newer one replaces it).
    void onAvatarReady(Action _action);
    // The content entry: the game's leader, or "male"/"female" for a person.
    JsonNode leaderJson() const;
    // "Animators/" + the leader's replacement of the name, else the name itself.
    std::string getAnimationOverride(std::string_view _animatorName) const;

    // An empty recipe clears the slot; forced: rebuilt at once.
    void setSlot(std::string_view _slotName, std::string_view _recipeName, bool _forceUpdate);
    void returnToPrevSlot(std::string_view _slotName);
    void setColor(std::string_view _colorName, engine::Color _overlayColor, bool _forceUpdate);
    void changeDNA(std::string_view _key, float _value, bool _forceUpdate);
    // The recipe's picture for the leader's "activeRace"; null when the avatar has no such recipe.
    std::shared_ptr<engine::Texture> getRecipeSprite(std::string_view _slotName, std::string_view _recipeName) const;

    void showRenderers(bool _state);
    // The world position of the joint (after "boneOverrides" for a ready-made model), or 0.
    engine::Vector3 getJointPosition(std::string_view _jointName) const;
    // After `_time` seconds: places by the transform keys, moves so the joint lands on the
    // leader's origin (plus "boneAddPos" of the current leader), shows or hides.
    void snapToBone(std::string_view _boneName, float _time, bool _rendererState, const JsonNode& _transfromJson);

    // Loads the controller ("Animators/..."); `_action` runs a frame later. A newer call with
    // an action stops a pending one.
    void setAnimator(std::string_view _resource, Action _action);
    engine::Animator* animator() const;
    void setDelayedAnimTrigger(std::string _animTrigger, float _delay);
    // Locked: every part fades to black over 2 s after `_delay`; unlocked: its own colours at once.
    void setLocked(bool _state, float _delay);
    bool isLocked() const { return locked_; }
    bool isReal() const;

    static const std::vector<services::NamedColor>* getColorTable(std::string_view _name);

    // The object the leader turns and moves: the avatar's or the model's.
    engine::GameObject* body() const;

private:
    friend class Person;
    static Leader* make(engine::GameObject* parent, std::string name, std::string type);
    void buildAvatar();
    void buildReadyMade(const std::string& mesh);
    engine::Routine applyChoices();
    engine::Routine waitFrames(int frames);
    void markReady();
    engine::Routine delayed(float seconds, Action action);
    void setBodyTint(engine::Color tint);

    bool locked_ = false;
    engine::TweenHandle lockTween_;
    std::vector<std::pair<engine::Handle<engine::MeshRenderer>, engine::Color>> realColors_;
};

}  // namespace vorn
