/*
 * Drives the renderer through whole frames against a backend without a GPU and reads back what
 * reached it. Tests build cameras and mesh or text objects in the world, run the frame loop, then
 * look at the draw and upload counts or at the recorded draw items. Counts describe the last frame
 * only, so a frame has to run after each change before they are read. Camera projection and GPU
 * copies of textures are checked directly, without running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        auto owned = std::make_unique<NullRenderBackend>();
        // Ownership moves to the renderer, so this raw pointer is good only while that backend is
        // installed. Tests that install another one read through a pointer of their own.
        backend = owned.get();
        Renderer::setBackend(std::move(owned));
        Renderer::setScreenSize(800, 600);
        Renderer::install();
    }
    void TearDown() override {
        // The world is cleared first, while the backend its objects drew with is still installed.
        World::reset();
        Renderer::setBackend(nullptr);
    }
    Camera* camera(Vector3 at, Vector3 lookAt) {
        // CullingFollowsTheObjectsWorldTransform finds its camera again by this name.
        GameObject* o = GameObject::create("camera");
        o->transform().setPosition(at);
        o->transform().lookAt(lookAt);
        return o->addComponent<Camera>();
    }
    NullRenderBackend* backend = nullptr;
};

TEST_F(RendererTest, PerspectiveAndOrthographicCamerasProjectToTheirViewport) {
    Camera* cam = camera({0, 0, -10}, {0, 0, 0});
    Vector3 centre = cam->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    // z holds the distance in front of the camera, here from -10 to 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // At 60 degrees, a point tan(30)*10 up lies on the top edge.
    EXPECT_NEAR(cam->worldToScreenPoint({0, std::tan(0.5236f) * 10, 0}).y, 600, 0.5f);
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 0}).x, 400) << "+x is to the right";

    cam->projection = Projection::Orthographic;
    cam->orthographicSize = 5;
    // The right half of an 800 pixel wide screen covers x 400 to 800, so its centre is at 600.
    // With an orthographic size of 5 the view reaches 5 units up from the centre, which puts y = 5
    // on the top edge.
    cam->viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(cam->worldToScreenPoint({0, 5, 0}).y, 600, 1e-3f);
    EXPECT_NEAR(cam->worldToScreenPoint({0, 0, 0}).x, 600, 1e-3f);
    // This pixel is the centre of the viewport, so the ray runs straight ahead along +z.
    const Ray ray = cam->screenPointToRay({600, 300});
    EXPECT_NEAR(ray.direction.z, 1, 1e-5f);
}

TEST_F(RendererTest, StaticMeshesUploadOnceAndEveryCameraDrawsItsLayers) {
    camera({0, 0, -10}, {0, 0, 0});
    Camera* second = camera({0, 0, -10}, {0, 0, 0});
    second->depth = 1;
    // A mask with only bit 3 set lets through objects on layer 3 alone.
    second->cullingMask = 1u << 3;
    auto mesh = Mesh::create(Primitives::box());
    for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::create("box");
        o->addComponent<MeshRenderer>(mesh, Material{});
        if (i == 0) o->setLayer(3);
    }
    FrameLoop::runFrames(1);
    const int uploads = backend->lastFrameStats().meshUploads;
    // The five boxes share one mesh, so it is uploaded once and not once per renderer.
    EXPECT_EQ(uploads, 1);
    // Five boxes for the first camera, the one on layer 3 for the second.
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 6);
    FrameLoop::runFrames(3);
    // The count covers only the last of the three frames, by which time the mesh is already on the
    // backend.
    EXPECT_EQ(backend->lastFrameStats().meshUploads, 0);
    EXPECT_EQ(backend->meshCount(), 1);
}

// Keeps the opaque items of the last frame's first pass, in the order the backend gets them.
class OrderBackend : public NullRenderBackend {
public:
    void render(const FrameRequest& frame) override {
        // The base class still does its own work, so its counts stay usable.
        NullRenderBackend::render(frame);
        // The items are copied so that they can be examined after the frame is over. A frame
        // without passes leaves an empty list instead of the previous frame's items.
        opaque = frame.passes.empty() ? std::vector<DrawItem>{} : frame.passes.front().opaque;
    }
    std::vector<DrawItem> opaque;
};

TEST_F(RendererTest, OpaqueRunsOfOneMeshStayTogetherAndComeNearestFirst) {
    auto owned = std::make_unique<OrderBackend>();
    OrderBackend* order = owned.get();
    Renderer::setBackend(std::move(owned));
    camera({0, 0, -10}, {0, 0, 0});
    auto wall = Mesh::create(Primitives::box({8, 8, 0.1f}));
    auto person = Mesh::create(Primitives::box({0.4f, 1.8f, 0.3f}));
    auto place = [](const std::shared_ptr<Mesh>& mesh, float z) {
        GameObject* o = GameObject::create("item");
        o->transform().setPosition({0, 0, z});
        o->addComponent<MeshRenderer>(mesh, Material{});
    };
    // Made far to near, so neither making order nor mesh order puts the nearest first.
    place(wall, 6);
    place(person, 4);
    place(wall, 5);
    place(person, -2);
    place(person, 1);
    FrameLoop::runFrames(1);
    ASSERT_EQ(order->opaque.size(), 5u);
    const GpuId personId = person->gpuId(), wallId = wall->gpuId();
    std::vector<std::pair<GpuId, float>> got;
    for (const DrawItem& item : order->opaque) got.emplace_back(item.mesh, item.viewDepth);
    // Depth is z + 10, as the camera stands at z = -10: the people at -2, 1 and 4 come to 8, 11
    // and 14, the walls at 5 and 6 to 15 and 16. The people's run goes first because it holds the
    // nearest item.
    const std::vector<std::pair<GpuId, float>> want{{personId, 8}, {personId, 11}, {personId, 14}, {wallId, 15}, {wallId, 16}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << "item " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-4f) << "item " << i;
    }
}

TEST_F(RendererTest, ClosedMeshesSkipBackFacesUnlessAScaleMirrorsThem) {
    auto owned = std::make_unique<OrderBackend>();
    OrderBackend* order = owned.get();
    Renderer::setBackend(std::move(owned));
    camera({0, 0, -10}, {0, 0, 0});
    auto solid = Mesh::create(Primitives::box({1, 1, 1}));
    // Back faces of a closed mesh are hidden by its front, so they can be skipped. The sheet is
    // not marked closed and has to be drawn from both sides.
    solid->setClosed(true);
    auto sheet = Mesh::create(Primitives::plane(1, 1));
    auto place = [](const std::shared_ptr<Mesh>& mesh, float z, Vector3 scale) {
        GameObject* o = GameObject::create("item");
        o->transform().setPosition({0, 0, z});
        o->transform().setLocalScale(scale);
        o->addComponent<MeshRenderer>(mesh, Material{});
    };
    // The mirrored solid lies between the other two, nearest first.
    place(solid, 1, {1, 1, 1});
    // A negative scale on one axis reverses the winding of the triangles, so skipping back faces
    // here would remove the visible ones.
    place(solid, 2, {-1, 1, 1});
    place(solid, 3, {1, 2, 1});
    place(sheet, 0, {1, 1, 1});
    FrameLoop::runFrames(1);
    ASSERT_EQ(order->opaque.size(), 4u);
    const GpuId solidId = solid->gpuId();
    std::vector<int> culledAt;
    for (size_t i = 0; i < order->opaque.size(); ++i) {
        const DrawItem& item = order->opaque[i];
        // The mirrored solid shares its mesh with the others and is told apart by its depth, 2 +
        // 10 = 12.
        const bool mirrored = item.mesh == solidId && std::abs(item.viewDepth - 12) < 1e-3f;
        EXPECT_EQ(item.cullBack, item.mesh == solidId && !mirrored) << "item at depth " << item.viewDepth;
        if (item.cullBack) culledAt.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(culledAt.size(), 2u);
    // By depth alone the mirrored solid at 12 would fall between those at 11 and 13. The culled
    // items must still be neighbours.
    EXPECT_EQ(culledAt[1] - culledAt[0], 1) << "the two solids drawn the same way make one run";
}

TEST_F(RendererTest, RenderTextureReadsBackWhatItsCameraCleared) {
    auto target = RenderTexture::create(64, 32);
    Camera* cam = camera({0, 0, -5}, {0, 0, 0});
    cam->targetTexture = target;
    cam->backgroundColor = Color::fromBytes(10, 20, 30);
    FrameLoop::runFrames(1);
    const auto pixels = target->readPixels();
    // Four bytes a pixel, in the order red, green, blue, alpha. Nothing is in view, so the first
    // pixel keeps the background colour.
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[1], 20);
    EXPECT_EQ(pixels[2], 30);
    // The aspect follows the 64 by 32 target and not the 800 by 600 screen.
    EXPECT_EQ(cam->aspect(), 2.0f);
}

TEST_F(RendererTest, BackendChangeRecreatesGpuCopies) {
    auto texture = Texture::solid(Color::red());
    const GpuId first = texture->gpuId();
    EXPECT_EQ(backend->textureCount(), 1);
    Renderer::setBackend(std::make_unique<NullRenderBackend>());
    auto* fresh = static_cast<NullRenderBackend*>(&Renderer::backend());
    // A new backend starts without copies; the gpuId() call below makes one for it on demand, from
    // the same texture object.
    EXPECT_EQ(fresh->textureCount(), 0);
    texture->gpuId();
    EXPECT_EQ(fresh->textureCount(), 1);
    (void)first;
    texture.reset();
    EXPECT_EQ(fresh->textureCount(), 0) << "the last owner releases the GPU copy";
}

TEST_F(RendererTest, WorldTextBuildsGlyphQuadsAndRebuildsOnlyOnChange) {
    GameObject* o = GameObject::create("label");
    auto* text = o->addComponent<WorldText>();
    text->setText("Şırnak");
    auto mesh = text->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 12) << "two triangles for each of six letters";
    // Asking again without a change returns the same mesh.
    EXPECT_EQ(text->mesh(), mesh);
    text->setText("Iğdır ili");
    // Nine characters with one space leave eight letters of two triangles each.
    EXPECT_EQ(text->mesh()->triangleCount(), 16) << "the space has no quad";
}

// Camera at z = -10 looking at the origin, 60 degrees up and down at 4:3: at depth 10 the view
// reaches about 5.8 up and 7.7 to each side.
TEST_F(RendererTest, ObjectsOutsideTheViewAreNotDrawn) {
    camera({0, 0, -10}, {0, 0, 0});
    auto box = Mesh::create(Primitives::box());
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 scale;
        bool drawn;
    };
    // The box reaches 0.5 to each side of its position, so at x = 8 it starts at 7.5 and is partly
    // visible, while at 9.2 it starts at 8.7 and is out. Scaled by 10, the box at x = 12 starts at
    // 7, inside the view although its centre is not.
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, Vector3::one(), true},
        {"across the right edge", {8, 0, 0}, Vector3::one(), true},
        {"just past the right edge", {9.2f, 0, 0}, Vector3::one(), false},
        {"across the top edge", {0, 6.2f, 0}, Vector3::one(), true},
        {"above", {0, 8, 0}, Vector3::one(), false},
        {"behind the camera", {0, 0, -20}, Vector3::one(), false},
        {"across the near plane", {0, 0, -9.8f}, Vector3::one(), true},
        {"past the far plane", {0, 0, 1100}, Vector3::one(), false},
        {"off to the side but scaled into view", {12, 0, 0}, {10, 1, 1}, true},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::create("shape");
        o->transform().setPosition(c.position);
        o->transform().setLocalScale(c.scale);
        o->addComponent<MeshRenderer>(box, Material{});
        FrameLoop::runFrames(1);
        EXPECT_EQ(backend->lastFrameStats().drawCalls, c.drawn ? 1 : 0) << c.what;
        o->destroy();
        // Another frame lets the destroyed shape go, so the next case counts only its own.
        FrameLoop::runFrames(1);
    }
}

TEST_F(RendererTest, CullingFollowsTheObjectsWorldTransform) {
    camera({0, 0, -10}, {0, 0, 0});
    GameObject* parent = GameObject::create("parent");
    parent->transform().setPosition({30, 0, 0});
    GameObject* rod = GameObject::create("rod", parent);
    rod->addComponent<MeshRenderer>(Mesh::create(Primitives::box({20, 0.1f, 0.1f})), Material{});
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 0) << "the rod reaches from 20 to 40, out of view";

    // The rod now reaches from 6 to 26, and the view at depth 10 ends at about 7.7.
    parent->transform().setPosition({16, 0, 0});
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 1) << "moving the parent brings its end into view";

    // The rod now runs from z = -10 to 10. Even at its far end, 20 from the camera, the view is
    // only about 15.4 wide to the side, short of 16.
    rod->transform().setLocalEulerAngles({0, 90, 0});
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 0) << "turned along z the rod stays at x = 16";

    Camera* turned = GameObject::find("camera")->getComponent<Camera>();
    turned->transform().lookAt({16, 0, 0});
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 1) << "the camera turning toward it sees it";
}

TEST_F(RendererTest, EachCameraCullsForItselfAndWorldTextsAreCulledToo) {
    // The cameras stand 200 apart, so neither sees the other's object. A cull done once for both
    // would draw the wrong number.
    camera({-100, 0, -10}, {-100, 0, 0});
    Camera* right = camera({100, 0, -10}, {100, 0, 0});
    right->depth = 1;
    right->projection = Projection::Orthographic;
    GameObject* o = GameObject::create("box");
    o->transform().setPosition({100, 0, 0});
    o->addComponent<MeshRenderer>(Mesh::create(Primitives::box()), Material{});
    GameObject* label = GameObject::create("label");
    label->transform().setPosition({-100, 0, 0});
    label->addComponent<WorldText>()->setText("Iğdır");
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 2) << "the text for the left camera, the box for the right";

    // The orthographic view now ends 1 above its centre, and the box at y = 3 starts at 2.5. The
    // text at 30 is far above the 5.8 that the left camera reaches.
    right->orthographicSize = 1;
    o->transform().setPosition({100, 3, 0});
    label->transform().setPosition({-100, 30, 0});
    FrameLoop::runFrames(1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 0) << "above both views";
}

}  // namespace
