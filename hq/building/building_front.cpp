/*
 * Builds the facade from blocks, floor by floor, and fades it in or out as the camera moves.
 * fixedUpdate decides whether the front should be opaque, setState starts the change, and
 * applyAlpha puts it on the renderers gathered by rebuild. The cut scene for a new floor takes
 * over by disabling the HQ, which also stops fixedUpdate from deciding, and hands control back at
 * the end.
 */
#include "hq/building/building_front.h"

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/tween/tweens.h"
#include "hq/building/hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "state/current_game.h"

namespace vorn {

engine::Handle<BuildingFront> BuildingFront::instance;

namespace {

// Registered during static initialisation, so a reset empties the static handle.
const bool kReset = engine::ResetRegistry::add("BuildingFront", [] { BuildingFront::instance = {}; });

using engine::Color;

constexpr Color kStone = Color::fromBytes(232, 226, 212);
constexpr Color kBand = Color::fromBytes(196, 188, 172);
constexpr Color kDarkGlass = Color::fromBytes(58, 78, 104);
constexpr Color kWarmLight = Color::fromBytes(255, 214, 130);

// Which windows are lit: a fixed, irregular pattern, so the front looks lived in.
bool lit(int floor, int window) { return (floor * 7 + window * 3) % 5 < 2; }

}  // namespace

void BuildingFront::awake() { instance = engine::Handle<BuildingFront>(this); }

void BuildingFront::onDestroy() {
    // Clears the handle only if it still names this object; a front that has since replaced it is
    // kept.
    if (instance.get() == this) instance = {};
}

void BuildingFront::rebuild(int floors) {
    for (engine::GameObject* child : gameObject().children()) child->destroyImmediate();
    // The list refers to the blocks of the old children, so it is emptied along with them and
    // refilled through keep.
    fadeRenderers.clear();
    auto keep = [this](engine::MeshRenderer* renderer) { fadeRenderers.emplace_back(renderer); };
    const float w = 2 * hq::kHalfWidth;
    for (int f = 0; f < floors; ++f) {
        engine::GameObject* floor = engine::GameObject::create("front" + std::to_string(f), &gameObject());
        const float base = hq::kFloorHeight * static_cast<float>(f);
        keep(hq::block(*floor, "wall", {w, hq::kFloorHeight, 0.2f}, {0, base + hq::kFloorHeight / 2, -0.25f}, kStone));
        keep(hq::block(*floor, "band", {w + 0.4f, 0.35f, 0.4f}, {0, base + 0.18f, -0.4f}, f == 0 ? kBand : CurrentGame::partyColor()));
        int window = 0;
        // The window number advances in the loop header, so the places skipped around the ground
        // floor door still count and the lit pattern does not shift. Floor 1, window 1 gives 10 %
        // 5 = 0 and is lit; floor 0, window 3 gives 9 % 5 = 4 and is dark.
        for (float x = -hq::kHalfWidth + 2.3f; x < hq::kHalfWidth - 1.0f; x += 3.6f, ++window) {
            if (f == 0 && std::abs(x) < 2.0f) continue;
            const Color glass = lit(f, window) ? kWarmLight : kDarkGlass;
            auto* pane = lit(f, window) ? hq::glowBlock(*floor, "window", {2.0f, 2.1f, 0.1f}, {x, base + 2.1f, -0.38f}, glass)
                                        : hq::block(*floor, "window", {2.0f, 2.1f, 0.1f}, {x, base + 2.1f, -0.38f}, glass);
            keep(pane);
        }
        if (f == 0) {
            keep(hq::block(*floor, "door", {2.6f, 2.8f, 0.1f}, {0, 1.4f, -0.38f}, Color::fromBytes(70, 52, 40)));
            keep(hq::block(*floor, "awning", {3.6f, 0.3f, 1.2f}, {0, 3.1f, -0.9f}, CurrentGame::partyColor()));
        }
    }
    // New blocks start with their own colours, so the current alpha is put on them; a rebuild
    // during a fade does not flash.
    applyAlpha(alpha_);
}

void BuildingFront::fixedUpdate() {
    HQ* hq = HQ::instance.get();
    if (!hq || !hq->enabled() || !camTransfom) return;
    const bool opaque = hq->menuType() != "build" && camTransfom->transform().position().z < distance;
    setState(opaque, false);
}

void BuildingFront::setState(bool opaque, bool immediate) {
    // fixedUpdate calls this on every step, and without this check the tween would restart each
    // time. It holds for immediate calls too.
    if (opaque == state) return;
    state = opaque;
    const float target = opaque ? 1.0f : 0.0f;
    // An earlier fade would otherwise go on writing the alpha alongside the new one.
    engine::Tweens::kill(gameObject());
    if (immediate) {
        applyAlpha(target);
        return;
    }
    engine::Tweens::value(
        alpha_, target, tweenDuration,
        [handle = engine::Handle<BuildingFront>(this)](float a) {
            // The tween holds a handle, not a bare pointer, and does nothing once the front is
            // gone.
            if (handle) handle->applyAlpha(a);
        },
        &gameObject());
}

void BuildingFront::applyAlpha(float alpha) {
    alpha_ = alpha;
    for (auto& renderer : fadeRenderers) {
        if (!renderer) continue;
        renderer->material.color = renderer->material.color.withAlpha(alpha);
        // Blocks count as transparent only below 0.999 and are switched off entirely at 0.001 or
        // less, so a finished fade leaves either opaque blocks or inactive ones.
        renderer->material.transparent = alpha < 0.999f;
        renderer->gameObject().setActive(alpha > 0.001f);
    }
}

void BuildingFront::addFloorCutScene() { startRoutine(addFloorRoutine()); }

// Shows the front, aims the camera at half the building's height, then moves and rebuilds the
// facade after two seconds, and gives control back three seconds later.
engine::Routine BuildingFront::addFloorRoutine() {
    HQ* hq = HQ::instance.get();
    if (hq) hq->setEnabled(false);
    setState(true, true);
    if (hq && hq->panCamera) {
        const float top = hq::kFloorHeight * static_cast<float>(CurrentGame::HQ()["floors"].count());
        hq->panCamera->zoomToPosition({0, top * 0.5f, -95.0f}, 1.0f);
    }
    co_await engine::WaitSeconds{2.0f};
    // Looked up again after each wait, since the HQ may have gone in the meantime; the steps that
    // need it are then skipped.
    hq = HQ::instance.get();
    if (hq && hq->frontTransfom) {
        const int floors = CurrentGame::HQ()["floors"].count();
        engine::Tweens::localMoveY(*hq->frontTransfom, hq::facadePosition(floors).y, 1.0f);
        rebuild(floors);
    }
    co_await engine::WaitSeconds{3.0f};
    hq = HQ::instance.get();
    if (hq) {
        hq->setEnabled(true);
        hq->refreshFloors();
    }
}

}  // namespace vorn
