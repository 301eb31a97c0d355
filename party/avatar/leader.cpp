/*
 * Builds and drives a character whose body is either an avatar made from the game's choices or a
 * ready-made model. spawn picks the kind from the content entry and fills one of two handles,
 * which the other methods test, the avatar first. A ready-made model is ready at once, while an
 * avatar passes through applyChoices over several frames until its first update; both end in
 * markReady, which runs the waiting action. Callbacks that touch the leader later hold a Handle
 * and check it, since the leader may be destroyed meanwhile.
 */
#include "party/avatar/leader.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "party/avatar/leader_choices.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/my_transform_extensions.h"

namespace vorn {

using engine::GameObject;

engine::Handle<Leader> Leader::current;

namespace {

constexpr std::string_view kAvatarMesh = "avatar";
constexpr std::string_view kDefaultPrefab = "AvatarMale";
constexpr float kLockFadeSeconds = 2.0f;

}  // namespace

Leader* Leader::make(GameObject* parent, std::string name, std::string type) {
    GameObject* object = GameObject::create(std::move(name), parent);
    Leader* leader = object->addComponent<Leader>();
    leader->type = std::move(type);
    return leader;
}

// The old leader is destroyed before the new one is made. A ready-made model is already usable
// when this returns, so an action then passed to onAvatarReady runs at once.
Leader* Leader::spawn(GameObject* parent) {
    destroy();
    Leader* leader = make(parent, "Leader", "leader");
    current = engine::Handle<Leader>(leader);
    const JsonNode entry = leader->leaderJson();
    const std::string mesh = entry["mesh"].str();
    if (mesh.empty() || mesh == kAvatarMesh) {
        leader->buildAvatar();
    } else {
        leader->buildReadyMade(mesh);
    }
    return leader;
}

void Leader::destroy() {
    if (Leader* leader = current.get()) leader->gameObject().destroyImmediate();
    current = {};
}

// A person's entry depends on isFemale, so that must be set before this is asked. A leader whose
// tag is missing from loaded content gets the "male" entry with a warning; before the content is
// there, the returned entry does not exist.
JsonNode Leader::leaderJson() const {
    const JsonNode leaders = ContentsData::json()["leaders"];
    if (type != "leader") return leaders[isFemale ? "female" : "male"];
    JsonNode entry = leaders[CurrentGame::leaderTag()];
    // The first screen is built before start-up brings the content: no leader is missing yet.
    if (!entry.exists() && leaders.isObject()) {
        engine::Log::warning("leader " + CurrentGame::leaderTag() + " not in the content, the custom male leader is shown");
        entry = leaders["male"];
    }
    return entry;
}

void Leader::buildAvatar() {
    const JsonNode entry = leaderJson();
    const std::string prefab = entry["prefab"].str().empty() ? std::string(kDefaultPrefab) : entry["prefab"].str();
    services::Avatar* made = services::Avatar::create(prefab, &gameObject());
    avatar = engine::Handle<services::Avatar>(made);
    isFemale = made->isFemale();
    engine::Handle<Leader> self(this);
    made->onCreated([self] {
        if (Leader* leader = self.get()) leader->startRoutine(leader->applyChoices());
    });
}

void Leader::buildReadyMade(const std::string& mesh) {
    GameObject* model = services::createReadyMadeModel(mesh, &gameObject());
    if (!model) {
        // A model the library lacks: the custom body keeps the scene usable.
        buildAvatar();
        return;
    }
    realAvatar = engine::Handle<GameObject>(model);
    isFemale = leaderJson().isTrue("female");
    // The original colours are noted before any tint, as setBodyTint multiplies from them.
    realColors_.clear();
    for (auto* renderer : model->getComponentsInChildren<engine::MeshRenderer>(true)) {
        realColors_.emplace_back(renderer, renderer->material.color);
    }
    markReady();
}

engine::Routine Leader::applyChoices() {
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForNextFrame{};
    // The avatar may be destroyed during a wait, so its handle is asked again afterwards.
    services::Avatar* made = avatar.get();
    if (!made) co_return;
    LeaderChoices::apply(*made, leaderJson());
    co_await engine::WaitForNextFrame{};
    if (!(made = avatar.get())) co_return;
    engine::Handle<Leader> self(this);
    // The listener removes itself, but its id is known only once it has been added, so the id sits
    // in shared storage that the lambda reads later. Without the removal, every later rebuild
    // would call markReady again. It is added before build so that this build's update is not
    // missed.
    auto listener = std::make_shared<int>(0);
    *listener = made->addUpdatedListener([self, listener] {
        Leader* leader = self.get();
        if (!leader) return;
        if (auto* a = leader->avatar.get()) a->removeUpdatedListener(*listener);
        leader->markReady();
    });
    made->build();
}

engine::Routine Leader::waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::WaitForNextFrame{};
    markReady();
}

void Leader::markReady() {
    showRenderers(!hideState);
    avatarCanUse = true;
    if (avatarReadyAction) {
        // Moved out and cleared before the call, so the action cannot run twice. avatarCanUse is
        // already true, so an onAvatarReady call made inside the action runs at once.
        Action action = std::move(avatarReadyAction);
        avatarReadyAction = nullptr;
        action();
    }
}

void Leader::onAvatarReady(Action _action) {
    if (avatarCanUse) {
        if (_action) _action();
        return;
    }
    avatarReadyAction = std::move(_action);
}

std::string Leader::getAnimationOverride(std::string_view _animatorName) const {
    const JsonNode replacement = leaderJson()["animOverrides"][_animatorName];
    return "Animators/" + (replacement.exists() ? replacement.str() : std::string(_animatorName));
}

// Does nothing for a ready-made model. The recipe in place just before the change is noted, so one
// step back is kept per slot.
void Leader::setSlot(std::string_view _slotName, std::string_view _recipeName, bool _forceUpdate) {
    services::Avatar* a = avatar.get();
    if (!a) return;
    const std::string slot(_slotName);
    prevSlotRecipe[slot] = a->slotRecipe(slot);
    currentSlotRecipe[slot] = std::string(_recipeName);
    a->setSlot(slot, _recipeName);
    if (_forceUpdate) a->build();
}

void Leader::returnToPrevSlot(std::string_view _slotName) {
    const std::string slot(_slotName);
    auto previous = prevSlotRecipe.find(slot);
    if (previous == prevSlotRecipe.end()) return;
    // A copy is needed because setSlot overwrites this very map entry before it uses the name
    // passed in. It also notes the recipe being replaced, so after A then B, one return gives A
    // and a second gives B again.
    const std::string recipe = previous->second;
    setSlot(slot, recipe, true);
}

void Leader::setColor(std::string_view _colorName, engine::Color _overlayColor, bool _forceUpdate) {
    if (services::Avatar* a = avatar.get()) {
        a->setSharedColor(_colorName, _overlayColor);
        if (_forceUpdate) a->build();
    }
}

void Leader::changeDNA(std::string_view _key, float _value, bool _forceUpdate) {
    if (services::Avatar* a = avatar.get()) {
        a->setDna(_key, _value);
        if (_forceUpdate) a->build();
    }
}

std::shared_ptr<engine::Texture> Leader::getRecipeSprite(std::string_view _slotName, std::string_view _recipeName) const {
    const std::string race = leaderJson()["activeRace"].str();
    const auto& library = services::AvatarLibrary::instance();
    const services::WardrobeRecipe* recipe = library.findRecipe(_slotName, _recipeName, race);
    return recipe ? library.thumbnail(*recipe, race) : nullptr;
}

GameObject* Leader::body() const {
    if (auto* a = avatar.get()) return &a->gameObject();
    return realAvatar.get();
}

void Leader::showRenderers(bool _state) {
    // Remembered even with no body yet, so markReady shows or hides it as last asked.
    hideState = !_state;
    if (auto* a = avatar.get()) {
        a->setVisible(_state);
    } else if (GameObject* model = realAvatar.get()) {
        for (auto* renderer : model->getComponentsInChildren<engine::MeshRenderer>(true)) renderer->setEnabled(_state);
    }
}

engine::Vector3 Leader::getJointPosition(std::string_view _jointName) const {
    if (auto* a = avatar.get()) return a->jointPosition(_jointName).value_or(engine::Vector3{});
    GameObject* model = realAvatar.get();
    if (!model) return {};
    const JsonNode renamed = leaderJson()["boneOverrides"][_jointName];
    const std::string name = renamed.exists() ? renamed.str() : std::string(_jointName);
    if (GameObject* joint = model->findDescendant(name)) return joint->transform().position();
    return {};
}

engine::Routine Leader::delayed(float seconds, Action action) {
    if (seconds > 0) co_await engine::WaitSeconds{seconds};
    if (action) action();
}

void Leader::snapToBone(std::string_view _boneName, float _time, bool _rendererState, const JsonNode& _transfromJson) {
    engine::Handle<Leader> self(this);
    // Copied because the text behind the view may be gone when the delay ends.
    std::string bone(_boneName);
    JsonNode transformKeys = _transfromJson;
    startRoutine(delayed(_time, [self, bone, transformKeys, _rendererState] {
        Leader* leader = self.get();
        GameObject* moved = leader ? leader->body() : nullptr;
        if (!moved) return;
        if (transformKeys.exists()) MyTransformExtensions::localFromJson(moved->transform(), transformKeys);
        // Measured after the transform keys are applied, as they can move the joint too. With the
        // joint 1.6 above the body's origin, the body goes down by 1.6, which brings the joint to
        // where the origin was.
        const engine::Vector3 offset = leader->getJointPosition(bone) - moved->transform().position();
        engine::Vector3 local = moved->transform().localPosition() - offset;
        if (current.get() == leader) {
            const JsonNode add = leader->leaderJson()["boneAddPos"][bone];
            if (add.exists()) local = local + add.GetVector3("px", "py", "pz");
        }
        moved->transform().setLocalPosition(local);
        leader->showRenderers(_rendererState);
        leader->snapToBoneDone = true;
    }));
}

void Leader::setAnimator(std::string_view _resource, Action _action) {
    if (_action && animatorTimer.isRunning()) stopRoutine(animatorTimer);
    GameObject* moved = body();
    engine::Animator* target = moved ? moved->getComponent<engine::Animator>() : nullptr;
    if (!target || !target->setController(_resource)) {
        engine::Log::warning("leader animator not loaded: " + std::string(_resource));
    }
    if (!_action) return;
    // The action is a parameter, not a capture, because a coroutine keeps its parameters in its
    // own frame, while this temporary lambda is gone after the call. It runs even when the
    // controller failed to load.
    animatorTimer = startRoutine([](Action action) -> engine::Routine {
        co_await engine::WaitForNextFrame{};
        action();
    }(std::move(_action)));
}

engine::Animator* Leader::animator() const {
    GameObject* moved = body();
    return moved ? moved->getComponent<engine::Animator>() : nullptr;
}

void Leader::setDelayedAnimTrigger(std::string _animTrigger, float _delay) {
    engine::Handle<Leader> self(this);
    startRoutine(delayed(_delay, [self, trigger = std::move(_animTrigger)] {
        if (Leader* leader = self.get()) {
            if (auto* a = leader->animator()) a->setTrigger(trigger);
        }
    }));
}

void Leader::setBodyTint(engine::Color tint) {
    if (auto* a = avatar.get()) {
        a->setTint(tint);
        return;
    }
    // Each tint starts from the noted base colour, so a fade does not build on its own last step:
    // a red of 0.8 at level 0.5 gives 0.4, and white brings back 0.8. Alpha is kept.
    for (auto& [renderer, base] : realColors_) {
        if (renderer) renderer->material.color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a};
    }
}

void Leader::setLocked(bool _state, float _delay) {
    locked_ = _state;
    // A fade still running, or waiting for its delay, would otherwise darken the body again after
    // an unlock.
    lockTween_.kill();
    if (!_state) {
        setBodyTint(engine::Color::white());
        return;
    }
    engine::Handle<Leader> self(this);
    lockTween_ = engine::Tweens::value(1.0f, 0.0f, kLockFadeSeconds,
                                       [self](float level) {
                                           if (Leader* leader = self.get()) leader->setBodyTint({level, level, level, 1.0f});
                                       },
                                       &gameObject())
                     .setDelay(_delay);
}

bool Leader::isReal() const { return !leaderJson().isTrue("type", "custom") && type == "leader"; }

const std::vector<services::NamedColor>* Leader::getColorTable(std::string_view _name) {
    return services::AvatarLibrary::instance().colorTable(_name);
}

namespace {
// Defined for its side effect alone: registering a reset that empties the handle without
// destroying the leader's object.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Leader", [] { Leader::current = {}; });
}  // namespace

}  // namespace vorn
