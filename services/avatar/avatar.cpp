/*
 * Builds humanoid characters from a look (race, slots, colours, body values) and keeps the body in
 * step with it. Setters change only the look; `build` marks it pending, and the next `update`
 * replaces the body and tells the listeners. Tint and visibility act on the current body at once
 * and are applied again after each rebuild, since its renderers are new. Ready-made models use the
 * same humanoid builder and motion components but carry no `Avatar`, so they have none of this.
 */
#include "services/avatar/avatar.h"

#include "engine/animation/pose_rig.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "services/avatar/avatar_library.h"
#include "services/avatar/humanoid_builder.h"

namespace services {

using engine::GameObject;

namespace {

constexpr std::string_view kDefaultTemplate = "AvatarMale";
constexpr std::string_view kDefaultAnimator = "Animators/Humanoid";

std::string_view templateName(std::string_view name) {
    constexpr std::string_view prefix = "Leaders/";
    // "Leaders/AvatarMale" becomes "AvatarMale". A name shorter than the prefix is compared whole,
    // fails to match and stays as it is.
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
    return name;
}

// Falls back in steps: the named template, the default template, then a bare "HumanMale" look for
// when the library holds neither. Callers therefore get a usable look in every case, and the
// warning names the template they asked for.
AvatarRecipe lookOfTemplate(std::string_view name) {
    if (auto look = AvatarLibrary::instance().characterTemplate(templateName(name))) return *look;
    engine::Log::warning("avatar template not found: " + std::string(name));
    if (auto look = AvatarLibrary::instance().characterTemplate(kDefaultTemplate)) return *look;
    return AvatarRecipe{"HumanMale", {}, {}, {}};
}

void addMotion(GameObject& object) {
    auto* animator = object.addComponent<engine::Animator>();
    // Without the default controller the Animator stays in place with none, and one can still be
    // set through `setAnimator`.
    if (auto controller = engine::AnimatorController::load(kDefaultAnimator)) animator->setController(controller);
    object.addComponent<engine::PoseRig>();
}

}  // namespace

Avatar* Avatar::create(std::string_view name, GameObject* parent) {
    GameObject* object = GameObject::create(std::string(templateName(name)), parent);
    // The look goes in through the constructor because `awake` builds the first body from it.
    return object->addComponent<Avatar>(lookOfTemplate(name));
}

Avatar* Avatar::createFromRecipe(std::string_view recipeText, GameObject* parent) {
    std::string error;
    auto look = AvatarRecipe::parse(recipeText, &error);
    if (!look) engine::Log::warning("avatar recipe unreadable: " + error);
    GameObject* object = GameObject::create("Avatar", parent);
    return object->addComponent<Avatar>(look ? *look : lookOfTemplate(kDefaultTemplate));
}

void Avatar::awake() {
    // An object that brings its own Animator keeps it, and then gets no PoseRig from here either;
    // `rebuild` allows for that. The motion parts come before the body in this case, so `rebuild`
    // has to rebind the rig.
    if (!getComponent<engine::Animator>()) addMotion(gameObject());
    rebuild();
}

void Avatar::update() {
    if (!created_) {
        // Set before the callbacks run, so an `onCreated` made inside one of them runs at once
        // instead of joining a list that is already spent.
        created_ = true;
        auto callbacks = std::move(createdCallbacks_);
        createdCallbacks_.clear();
        for (auto& callback : callbacks) callback();
    }
    // Checked after the created callbacks, so a `build` requested by one of them is done in this
    // same frame. The first body, made in `awake`, is not reported to the updated listeners.
    if (buildPending_) {
        // Cleared before the listeners run: a `build` called by one of them stays pending for the
        // next frame.
        buildPending_ = false;
        rebuild();
        // Copied: a listener may add or remove listeners.
        auto listeners = updatedListeners_;
        for (auto& [id, callback] : listeners) {
            // A listener removed by an earlier one in this pass is skipped, and one added during
            // the pass waits for the next rebuild.
            if (updatedListeners_.count(id)) callback();
        }
    }
}

void Avatar::onCreated(Callback callback) {
    if (created_) {
        callback();
    } else {
        createdCallbacks_.push_back(std::move(callback));
    }
}

int Avatar::addUpdatedListener(Callback callback) {
    updatedListeners_[nextListener_] = std::move(callback);
    // Ids start at 1 and are not reused, so an old id cannot remove a newer listener. The map is
    // ordered by id, which makes listeners run in the order they were added.
    return nextListener_++;
}

void Avatar::removeUpdatedListener(int id) { updatedListeners_.erase(id); }

void Avatar::setSlot(std::string_view slot, std::string_view recipeName) {
    if (recipeName.empty()) {
        look_.slots.erase(std::string(slot));
        return;
    }
    if (!AvatarLibrary::instance().findRecipe(slot, recipeName, look_.race)) {
        engine::Log::warning("avatar has no recipe " + std::string(recipeName) + " for slot " + std::string(slot));
    }
    // Stored even after the warning, so `slotRecipe` returns the name that was asked for.
    look_.slots[std::string(slot)] = std::string(recipeName);
}

std::string Avatar::slotRecipe(std::string_view slot) const {
    auto it = look_.slots.find(std::string(slot));
    return it == look_.slots.end() ? std::string() : it->second;
}

void Avatar::setSharedColor(std::string_view name, engine::Color color) { look_.colors[std::string(name)] = color; }

std::optional<engine::Color> Avatar::sharedColor(std::string_view name) const {
    auto it = look_.colors.find(std::string(name));
    if (it == look_.colors.end()) return std::nullopt;
    return it->second;
}

void Avatar::setDna(std::string_view name, float value) { look_.dna[std::string(name)] = value; }

float Avatar::dna(std::string_view name) const {
    auto it = look_.dna.find(std::string(name));
    // A name the look does not set reads as 0.5, the same as one set to 0.5.
    return it == look_.dna.end() ? 0.5f : it->second;
}

void Avatar::build() { buildPending_ = true; }

void Avatar::loadRecipe(std::string_view recipeText) {
    std::string error;
    if (auto look = AvatarRecipe::parse(recipeText, &error)) {
        look_ = std::move(*look);
    } else {
        engine::Log::warning("avatar recipe unreadable: " + error);
    }
    // Also done for unreadable text: the old look is built again, so a caller waiting for
    // "updated" still hears of it.
    build();
}

void Avatar::rebuild() {
    // Removed at once, because `model` searches by name; an old body left until later could be
    // found in place of the new one.
    if (GameObject* old = model()) old->destroyImmediate();
    GameObject* body = buildHumanoid(gameObject(), look_, HumanoidOptions{});
    body->setAsFirstSibling();
    baseColors_.clear();
    for (auto* renderer : body->getComponentsInChildren<engine::MeshRenderer>(true)) {
        // The untinted colours must be read before `setTint` changes the materials, or the tint
        // would become part of the base.
        baseColors_.emplace_back(renderer, renderer->material.color);
    }
    setTint(tint_);
    // The rig still refers to the joints of the body just destroyed.
    if (auto* rig = getComponent<engine::PoseRig>()) rig->rebind();
    applyVisibility();
}

void Avatar::setVisible(bool visible) {
    visible_ = visible;
    applyVisibility();
}

void Avatar::applyVisibility() {
    if (GameObject* body = model()) {
        for (auto* renderer : body->getComponentsInChildren<engine::MeshRenderer>(true)) renderer->setEnabled(visible_);
    }
}

// Looked up on each call and not stored, so no pointer to a replaced body is left behind.
GameObject* Avatar::model() const { return gameObject().findChild("Model"); }

GameObject* Avatar::joint(std::string_view name) const {
    GameObject* body = model();
    return body ? body->findDescendant(name) : nullptr;
}

std::optional<engine::Vector3> Avatar::jointPosition(std::string_view name) const {
    if (GameObject* j = joint(name)) return j->transform().position();
    return std::nullopt;
}

bool Avatar::setAnimator(std::string_view resourcePath) {
    auto* a = animator();
    return a && a->setController(resourcePath);
}

void Avatar::setTint(engine::Color tint) {
    tint_ = tint;
    for (auto& [renderer, base] : baseColors_) {
        // Multiplied from the base colour, not the current one, so tints do not pile up: a base
        // red of 0.8 under tint 0.5 shows 0.4, and a white tint brings back 0.8. Alpha is scaled
        // the same way.
        if (renderer) renderer->material.color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    }
}

engine::TweenHandle Avatar::tweenTint(engine::Color target, float seconds) {
    // The tween may outlive the avatar, so its functions hold a handle, which turns null, instead
    // of `this`.
    engine::Handle<Avatar> self(this);
    return engine::Tweens::to<engine::Color>([self] { return self ? self->tint() : engine::Color::white(); },
                                             [self](engine::Color c) {
                                                 if (self) self->setTint(c);
                                             },
                                             target, seconds, &gameObject());
}

GameObject* createReadyMadeModel(std::string_view mesh, GameObject* parent) {
    auto look = AvatarLibrary::instance().readyMadeLook(mesh);
    if (!look) {
        engine::Log::error("ready-made model not found: Leaders/" + std::string(mesh));
        return nullptr;
    }
    GameObject* object = GameObject::create(std::string(mesh), parent);
    buildHumanoid(*object, *look, HumanoidOptions{true});
    addMotion(*object);
    return object;
}

void registerAvatarTemplates() {
    const AvatarLibrary& library = AvatarLibrary::instance();
    for (const std::string& name : library.templateNames()) {
        // The name is captured by value, and the look is fetched when the template is used, so a
        // library reload in between shows in new objects. The list of names is fixed at
        // registration.
        engine::Resources::addTemplate("Leaders/" + name, [name](GameObject& root) {
            root.addComponent<Avatar>(lookOfTemplate(name));
        });
    }
    for (const std::string& mesh : library.readyMadeModels()) {
        engine::Resources::addTemplate("Leaders/" + mesh, [mesh](GameObject& root) {
            // If the model has left the library since registration, the root gets the motion
            // components without a body.
            if (auto look = AvatarLibrary::instance().readyMadeLook(mesh)) {
                buildHumanoid(root, *look, HumanoidOptions{true});
            }
            addMotion(root);
        });
    }
}

}  // namespace services
