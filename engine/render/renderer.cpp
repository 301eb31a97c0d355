/*
 * Turns the scene into one FrameRequest per frame and hands it to the backend. renderFrame
 * collects the active cameras, the first active light, the mesh renderers and the texts once, then
 * makes a pass for each camera; addItems culls and sorts what that camera sees. The overlay
 * builders run after the passes and fill one shared list. Everything that outlives a frame sits in
 * a single RendererState, created on first use. Its generation counter ties GPU ids to the backend
 * that made them.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/world_text.h"

namespace engine {
namespace {

struct RendererState {
    // Never null, so backend() can dereference it unchecked: it starts as a null backend, and
    // setBackend puts one in when handed nullptr.
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    // Starts at 0 while a texture starts at -1, so a new texture never looks uploaded.
    int generation = 0;
    int width = 1280;
    int height = 720;
    Color clear = Color::black();
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
    std::vector<std::pair<int, Renderer::OverlayBuilder>> overlays;
    int nextOverlay = 1;
    bool installed = false;
    OverlayList overlay;
};

// Never destroyed: textures and meshes held by statics may be released after main returns.
RendererState& state() {
    static auto* s = new RendererState();
    return *s;
}

// Layer 3 tests bit 8 of the mask. A layer outside 0 to 31 has no bit, and shifting by it would be
// undefined, so such an object shows to every camera.
bool visibleTo(const Camera& camera, const GameObject& object) {
    const int layer = object.layer();
    return layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) != 0;
}

// Compares the same four fields that sortOpaque sorts on ahead of depth. Keep the two in step, or
// equal items end up apart and runs break up.
bool sameRun(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.lit == b.lit && a.cullBack == b.cullBack;
}

// A negative scale mirrors the mesh and turns its winding round.
bool mirrors(const Matrix4& m) {
    // Determinant of the upper 3x3 part, so translation plays no role. Scale (-1, 1, 1) gives -1
    // and mirrors; (-1, -1, 1) gives 1, a half turn that keeps the winding. A flattened mesh gives
    // 0 and counts as not mirrored.
    const float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
                      m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
                      m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
    return det < 0;
}

// Same mesh, texture and lighting next to each other, so the backend draws each run at once;
// the runs nearest first, so the depth test spares a software rasteriser shading the walls and
// grounds that people and furniture hide.
void sortOpaque(std::vector<DrawItem>& items) {
    // Depth comes last in the key, so each run starts with its nearest item; the run sort below
    // relies on that.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lit != b.lit) return a.lit < b.lit;
        if (a.cullBack != b.cullBack) return a.cullBack < b.cullBack;
        return a.viewDepth < b.viewDepth;
    });
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // first, count
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && sameRun(items[i], items[j])) ++j;
        runs.emplace_back(i, j - i);
        i = j;
    }
    // Moves whole runs by their nearest item. Runs with depths {2, 9} and {1, 5} come out as 1, 5,
    // 2, 9: ordered by run, not item by item.
    std::stable_sort(runs.begin(), runs.end(),
                     [&items](const auto& a, const auto& b) { return items[a.first].viewDepth < items[b.first].viewDepth; });
    // Built apart from items, because the runs are index ranges into the old order.
    std::vector<DrawItem> ordered;
    ordered.reserve(items.size());
    for (const auto& [first, count] : runs) ordered.insert(ordered.end(), items.begin() + first, items.begin() + first + count);
    items = std::move(ordered);
}

// Needs pass.view and pass.projection already set, since both the frustum and the depths come from
// them.
void addItems(CameraPass& pass, const Camera& camera, const std::vector<MeshRenderer*>& renderers,
              const std::vector<WorldText*>& texts) {
    const Matrix4 view = pass.view;
    // What lies wholly outside the view is neither drawn nor uploaded.
    const Frustum frustum = Frustum::fromViewProjection(pass.projection * view);
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !visibleTo(camera, r->gameObject())) continue;
        const Matrix4 model = r->transform().localToWorldMatrix();
        // The frustum is built from projection times view, so it tests world-space bounds; hence
        // the model transform first.
        if (!frustum.intersects(r->mesh->bounds().transformed(model))) continue;
        DrawItem item;
        item.model = model;
        item.mesh = r->mesh->gpuId();
        item.texture = r->material.texture ? r->material.texture->gpuId() : 0;
        item.color = r->material.color;
        item.lit = r->material.lit;
        // Mirroring turns front faces into back faces, so culling a mirrored mesh would remove the
        // side that should be seen.
        item.cullBack = r->mesh->closed() && !mirrors(model);
        // An alpha below 1 is enough: a colour with alpha 0.5 blends even when the material isn't
        // marked transparent.
        const bool blended = r->material.transparent || r->material.color.a < 1.0f;
        // Depth of the object's origin, not of its nearest surface, so large overlapping objects
        // are ordered by their origins.
        item.viewDepth = view.multiplyPoint(r->transform().position()).z;
        (blended ? pass.transparent : pass.opaque).push_back(item);
    }
    for (WorldText* t : texts) {
        if (!visibleTo(camera, t->gameObject())) continue;
        // Must come before atlas() below: mesh() picks the default font when none is set, and
        // until then atlas() returns null.
        auto mesh = t->mesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        const Matrix4 model = t->transform().localToWorldMatrix();
        if (!frustum.intersects(mesh->bounds().transformed(model))) continue;
        DrawItem item;
        item.model = model;
        item.mesh = mesh->gpuId();
        item.texture = t->atlas()->gpuId();
        item.color = t->color();
        item.lit = false;
        item.viewDepth = view.multiplyPoint(t->transform().position()).z;
        pass.transparent.push_back(item);
    }
    sortOpaque(pass.opaque);
    // Farthest first, so nearer items blend over farther ones. Stable, so at equal depth texts
    // stay after meshes and are drawn over them.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace

// The new generation makes every id from the old backend stale: textures upload again on next use,
// and their release no longer passes an old id to the new backend.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    state().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    ++state().generation;
}

RenderBackend& Renderer::backend() { return *state().backend; }
int Renderer::generation() { return state().generation; }

// A size of 0 or less is stored as 1, so the screen always has at least one pixel.
void Renderer::setScreenSize(int width, int height) {
    state().width = std::max(1, width);
    state().height = std::max(1, height);
}
int Renderer::screenWidth() { return state().width; }
int Renderer::screenHeight() { return state().height; }
void Renderer::setClearColor(Color color) { state().clear = color; }

// The returned id is the handle for removal. Ids count up from 1 and aren't reused, so a late
// removal can't hit a newer builder.
int Renderer::addOverlayBuilder(OverlayBuilder builder) {
    const int id = state().nextOverlay++;
    state().overlays.emplace_back(id, std::move(builder));
    return id;
}

void Renderer::removeOverlayBuilder(int id) {
    std::erase_if(state().overlays, [id](const auto& entry) { return entry.first == id; });
}

void Renderer::install() {
    // Without this check a second call would add another system and render each frame twice.
    if (state().installed) return;
    state().installed = true;
    FrameLoop::addSystem(FramePhase::Render, [] { renderFrame(); });
}

void Renderer::renderFrame() {
    RendererState& s = state();
    FrameRequest frame;
    frame.width = s.width;
    frame.height = s.height;
    frame.clear = s.clear;

    std::vector<Camera*> cameras;
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    }
    // Cameras drawing into textures go first, so the screen shows this frame's pictures.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // A texture camera with depth 5 still goes before a screen camera with depth -1; depth
        // decides only within each group, and ties keep the order found.
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->depth < b->depth;
    });

    LightSetup light;
    light.ambient = RenderSettings::ambientLight();
    // The first active light found wins and the rest are ignored. With none, enabled stays false
    // but the ambient colour is still passed on.
    for (Light* l : GameObject::findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        light.enabled = true;
        light.direction = l->transform().forward().normalized();
        light.color = l->color;
        light.intensity = l->intensity;
        break;
    }

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : GameObject::findObjectsOfType<MeshRenderer>()) {
        if (r->isActiveAndEnabled()) renderers.push_back(r);
    }
    std::vector<WorldText*> texts;
    for (WorldText* t : GameObject::findObjectsOfType<WorldText>()) {
        if (t->isActiveAndEnabled() && !t->text().empty()) texts.push_back(t);
    }

    for (Camera* camera : cameras) {
        CameraPass pass;
        pass.view = camera->worldToCameraMatrix();
        pass.projection = camera->projectionMatrix();
        // Asking for the id creates the render target if needed; without a target texture it stays
        // 0, the screen.
        if (camera->targetTexture) pass.target = camera->targetTexture->targetId();
        pass.targetWidth = camera->targetWidth();
        pass.targetHeight = camera->targetHeight();
        pass.viewport = camera->pixelRect();
        // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears
        // depth only.
        pass.clearColor = camera->clearFlags == ClearFlags::SolidColor;
        pass.clearDepth = camera->clearFlags != ClearFlags::Nothing;
        pass.background = camera->backgroundColor;
        pass.light = light;
        addItems(pass, *camera, renderers, texts);
        frame.passes.push_back(std::move(pass));
    }

    s.overlay.clear();
    // Loops over a copy, so a builder may add or remove builders while running; the change shows
    // from the next frame.
    for (auto& [id, builder] : std::vector(s.overlays)) builder(s.overlay);
    // The request only points at the list, which lives in the state and so outlasts the render
    // call.
    frame.overlay = &s.overlay;
    s.backend->render(frame);
}

std::vector<std::uint8_t> Renderer::readScreenPixels() { return backend().readPixels(0, screenWidth(), screenHeight()); }

Color RenderSettings::ambientLight() { return state().ambient; }
void RenderSettings::setAmbientLight(Color color) { state().ambient = color; }

}  // namespace engine
