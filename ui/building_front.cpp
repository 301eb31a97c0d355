/*
 * Builds a wall of boxes floor by floor and fades them all together. rebuild makes the parts and
 * lists their renderers in fadeRenderers, setState picks a target and moves alpha_ towards it, and
 * applyAlpha writes that value to the listed renderers. The choice comes from the camera position
 * in fixedUpdate or from the added-floor routine, which works through the same methods between its
 * calls to the host.
 */
#include "ui/building_front.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/render/primitives.h"
#include "engine/tween/tweens.h"
#include "models/model_part.h"
#include "models/shared_meshes.h"
#include "state/current_game.h"

namespace vorn {

engine::Handle<BuildingFront> BuildingFront::instance;

namespace {

const bool kReset = engine::ResetRegistry::add("BuildingFront", [] { BuildingFront::instance = {}; });

using engine::Color;

constexpr Color kStone = Color::fromBytes(232, 226, 212);
constexpr Color kBand = Color::fromBytes(196, 188, 172);
constexpr Color kDarkGlass = Color::fromBytes(58, 78, 104);
constexpr Color kWarmLight = Color::fromBytes(255, 214, 130);

// Which windows are lit: a fixed, irregular pattern, so the front looks lived in.
bool lit(int floor, int window) { return (floor * 7 + window * 3) % 5 < 2; }

// A box of `size` centred at `at`; the same unit box the headquarters' blocks share.
engine::MeshRenderer* block(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                            Color color, bool glows = false) {
    auto mesh = models::SharedMeshes::get("hq.unitBox", [] { return engine::Primitives::box({1, 1, 1}); });
    engine::MeshRenderer* part = glows ? models::addGlowingPart(parent, std::move(name), mesh, color, at)
                                       : models::addPart(parent, std::move(name), mesh, color, at);
    part->gameObject().transform().setLocalScale(size);
    return part;
}

}  // namespace

void BuildingFront::awake() { instance = engine::Handle<BuildingFront>(this); }

void BuildingFront::onDestroy() {
    // A newer front may already have taken instance, so a front clears it only while it still
    // points to itself.
    if (instance.get() == this) instance = {};
}

void BuildingFront::rebuild(int floors) {
    for (engine::GameObject* child : gameObject().children()) child->destroyImmediate();
    fadeRenderers.clear();
    auto keep = [this](engine::MeshRenderer* renderer) { fadeRenderers.emplace_back(renderer); };
    const float w = 2 * halfWidth;
    for (int f = 0; f < floors; ++f) {
        engine::GameObject* floor = engine::GameObject::create("front" + std::to_string(f), &gameObject());
        const float base = floorHeight * static_cast<float>(f);
        keep(block(*floor, "wall", {w, floorHeight, 0.2f}, {0, base + floorHeight / 2, -0.25f}, kStone));
        keep(block(*floor, "band", {w + 0.4f, 0.35f, 0.4f}, {0, base + 0.18f, -0.4f}, f == 0 ? kBand : CurrentGame::partyColor()));
        int window = 0;
        // With halfWidth 18.5, x runs from -16.2 to 16.2 in steps of 3.6: ten windows a floor. On
        // the ground floor the two at -1.8 and 1.8 give way to the door but still advance window,
        // so the lit pattern keeps its numbering. Floor 1, window 1 gives (7 + 3) % 5 = 0 and is
        // lit; window 2 gives 3 and stays dark.
        for (float x = -halfWidth + 2.3f; x < halfWidth - 1.0f; x += 3.6f, ++window) {
            if (f == 0 && std::abs(x) < 2.0f) continue;
            const bool on = lit(f, window);
            keep(block(*floor, "window", {2.0f, 2.1f, 0.1f}, {x, base + 2.1f, -0.38f}, on ? kWarmLight : kDarkGlass, on));
        }
        if (f == 0) {
            keep(block(*floor, "door", {2.6f, 2.8f, 0.1f}, {0, 1.4f, -0.38f}, Color::fromBytes(70, 52, 40)));
            keep(block(*floor, "awning", {3.6f, 0.3f, 1.2f}, {0, 3.1f, -0.9f}, CurrentGame::partyColor()));
        }
    }
    // The new parts have not seen the current fade yet; without this a rebuild while the front is
    // open would show a solid wall.
    applyAlpha(alpha_);
}

void BuildingFront::fixedUpdate() {
    if (!host.following || !host.following() || !camTransfom) return;
    const bool building = host.building && host.building();
    // The camera looks from negative z: at -80 the front closes, at -60 it opens.
    setState(!building && camTransfom->transform().position().z < distance, false);
}

void BuildingFront::setState(bool opaque, bool immediate) {
    if (opaque == state) return;
    state = opaque;
    const float target = opaque ? 1.0f : 0.0f;
    // An old tween left running would keep writing its own alpha. The new one starts from the
    // current alpha_, so turning back halfway does not jump.
    engine::Tweens::kill(gameObject());
    if (immediate) {
        applyAlpha(target);
        return;
    }
    engine::Tweens::value(
        alpha_, target, tweenDuration,
        [handle = engine::Handle<BuildingFront>(this)](float a) {
            if (handle) handle->applyAlpha(a);
        },
        &gameObject());
}

void BuildingFront::applyAlpha(float alpha) {
    alpha_ = alpha;
    for (auto& renderer : fadeRenderers) {
        if (!renderer) continue;
        renderer->material.color = renderer->material.color.withAlpha(alpha);
        renderer->material.transparent = alpha < 0.999f;
        renderer->gameObject().setActive(alpha > 0.001f);
    }
}

void BuildingFront::addFloorCutScene() { startRoutine(addFloorRoutine()); }

engine::Routine BuildingFront::addFloorRoutine() {
    if (host.beginFloorCutScene) host.beginFloorCutScene();
    setState(true, true);
    co_await engine::WaitSeconds{2.0f};
    // Read after the wait, so the roof and the wall use the same, current floor count.
    const int floors = CurrentGame::HQ()["floors"].count();
    if (host.raiseRoof) host.raiseRoof(floors);
    rebuild(floors);
    co_await engine::WaitSeconds{3.0f};
    if (host.endFloorCutScene) host.endFloorCutScene();
}

}  // namespace vorn
