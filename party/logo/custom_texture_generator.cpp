/*
 * Makes the party's logo, flag and bus pictures and puts them in CurrentGame. generate lets one
 * rig run at a time and queues callers that come meanwhile. generateClass starts the run
 * coroutine, whose steps either load a real party's pictures or apply the design to the rig and
 * photograph it camera by camera. run then posts the callback to the main thread queue and
 * destroys the rig. Layers are reached through tag groups, so the design is applied without
 * knowing which small scene holds them.
 */
#include "party/logo/custom_texture_generator.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/reset_registry.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_data.h"
#include "party/logo/party_flag.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn {

bool CustomTextureGenerator::isGenerated = false;

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kTemplate = "Generators/CustomTextureGenerator";
// Far below every screen, so no screen camera ever frames the rig.
constexpr Vector3 kRigOrigin{0, -2000, 0};
// An orthographic size of 1 shows 2 units across in a square picture, so scenes 10 apart stay out
// of each other's view.
constexpr float kSubRigSpacing = 10.0f;

// A flat picture facing the cameras (which look along +z), its first texture row at the top.
std::shared_ptr<engine::Mesh> quad(float width, float height) {
    engine::MeshData data;
    const float x0 = -width / 2, x1 = width / 2, top = height / 2, bottom = -height / 2;
    data.addVertex({x0, top, 0}, {0, 0, -1}, {0, 0});
    data.addVertex({x0, bottom, 0}, {0, 0, -1}, {0, 1});
    data.addVertex({x1, top, 0}, {0, 0, -1}, {1, 0});
    data.addVertex({x1, bottom, 0}, {0, 0, -1}, {1, 1});
    // Corner 0 is top left, 1 bottom left, 2 top right, 3 bottom right. Both triangles turn
    // clockwise as the cameras see them, the same way as in disc; turned the other way they could
    // be culled as back faces.
    data.addTriangle(0, 2, 1);
    data.addTriangle(1, 2, 3);
    return engine::Mesh::create(std::move(data));
}

std::shared_ptr<engine::Mesh> disc(float radius) {
    engine::MeshData data;
    constexpr int kSides = 64;
    const auto centre = data.addVertex({0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f});
    // The rim has 65 points for 64 sides: the last repeats the first, so the final side can join
    // points 64 and 65 without wrapping round.
    for (int i = 0; i <= kSides; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        data.addVertex({std::cos(a) * radius, std::sin(a) * radius, 0}, {0, 0, -1},
                       {0.5f + std::cos(a) / 2, 0.5f - std::sin(a) / 2});
    }
    for (int i = 0; i < kSides; ++i) data.addTriangle(centre, centre + 2 + i, centre + 1 + i);
    return engine::Mesh::create(std::move(data));
}

// A layer of the rig: nearer layers (smaller z) are drawn over farther ones.
GameObject* layer(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh, Vector3 at) {
    GameObject* object = GameObject::create(name, &parent);
    object->setLayer(CustomTextureGenerator::kRigLayer);
    object->transform().setLocalPosition(at);
    engine::Material material;
    // Unlit, so the chosen colours reach the picture unchanged by any light; transparent, so the
    // layer behind shows through the clear parts of a logo or pattern.
    material.lit = false;
    material.transparent = true;
    object->addComponent<engine::MeshRenderer>(std::move(mesh), material);
    return object;
}

engine::WorldText* label(GameObject& parent, const char* name, Vector3 at, float size) {
    GameObject* object = GameObject::create(name, &parent);
    object->setLayer(CustomTextureGenerator::kRigLayer);
    object->transform().setLocalPosition(at);
    auto* text = object->addComponent<engine::WorldText>();
    text->setFont(Theme::boldFont());
    text->setFontSize(size);
    return text;
}

engine::Camera* camera(GameObject& subRig, int width, int height) {
    GameObject* object = GameObject::create("camera", &subRig);
    object->transform().setLocalPosition({0, 0, -5});
    auto* cam = object->addComponent<engine::Camera>();
    cam->projection = engine::Projection::Orthographic;
    // This is half the height of the view, which runs from -1 to 1, so a 2 by 2 quad fills a
    // square picture to its edges.
    cam->orthographicSize = 1.0f;
    cam->nearClip = 0.1f;
    cam->farClip = 10.0f;
    cam->cullingMask = 1u << CustomTextureGenerator::kRigLayer;
    cam->backgroundColor = engine::Color::clear();
    cam->targetTexture = engine::RenderTexture::create(width, height);
    cam->depth = -100;
    // Off until photograph switches it on, so the rig's cameras do not draw outside their own
    // turn.
    cam->setEnabled(false);
    return cam;
}

GameObject* subRig(GameObject& root, const char* name, int index) {
    GameObject* object = GameObject::create(name, &root);
    object->transform().setLocalPosition({kSubRigSpacing * static_cast<float>(index), 0, 0});
    return object;
}

std::shared_ptr<engine::Texture> textureOf(const std::string& picture) {
    std::shared_ptr<engine::Sprite> sprite = ResourcePictures::sprite(picture);
    return sprite ? sprite->texture : nullptr;
}

void log(std::string_view line, bool quiet) {
    if (!quiet) engine::Log::info(line);
}

}  // namespace

void CustomTextureGenerator::buildRig(GameObject& root) {
    root.transform().setPosition(kRigOrigin);
    auto* rig = root.addComponent<CustomTextureGenerator>();
    TaggedObjects background{"colorBgr", {}}, logoColor{"colorLogo", {}}, logo{"logo", {}};

    GameObject* icon = subRig(root, "icon", 0);
    // The view has 256 pixels to the unit, so a radius of 0.98 is about 251 pixels and leaves some
    // 5 clear at the edge; the rim is not cut.
    background.objectItems.push_back(layer(*icon, "disc", disc(0.98f), {0, 0, 0.2f}));
    GameObject* iconLogo = layer(*icon, "logo", quad(1.3f, 1.3f), {0, 0, 0.1f});
    logoColor.objectItems.push_back(iconLogo);
    logo.objectItems.push_back(iconLogo);
    rig->iconCam = camera(*icon, rig->iconWidth, rig->iconHeight);

    GameObject* flag = subRig(root, "flag", 1);
    background.objectItems.push_back(layer(*flag, "cloth", quad(2, 2), {0, 0, 0.2f}));
    GameObject* flagLogo = layer(*flag, "logo", quad(1.1f, 1.1f), {0, 0.2f, 0.1f});
    logoColor.objectItems.push_back(flagLogo);
    logo.objectItems.push_back(flagLogo);
    engine::WorldText* flagName = label(*flag, "shortName", {0, -0.68f, 0}, 0.34f);
    logoColor.objectItems.push_back(&flagName->gameObject());
    rig->partyShortNameTexts.push_back(flagName);
    rig->flagCam = camera(*flag, rig->flagWidth, rig->flagHeight);

    GameObject* bus = subRig(root, "bus", 2);
    background.objectItems.push_back(layer(*bus, "paint", quad(2, 2), {0, 0, 0.4f}));
    GameObject* pattern = layer(*bus, "secondSkin", quad(2, 2), {0, 0, 0.3f});
    // The pattern takes the logo colour but is not in the logo group: steps changes its texture
    // for each skin.
    logoColor.objectItems.push_back(pattern);
    rig->busTextureSecondSkinRawImage = pattern->getComponent<engine::MeshRenderer>();
    // A strip in the background colour covers the middle 28 percent of the height (0.56 of 2), so
    // the pattern does not show behind the logo and the name.
    background.objectItems.push_back(layer(*bus, "band", quad(2, 0.56f), {0, 0, 0.2f}));
    GameObject* busLogo = layer(*bus, "logo", quad(0.46f, 0.46f), {-0.62f, 0, 0.1f});
    logoColor.objectItems.push_back(busLogo);
    logo.objectItems.push_back(busLogo);
    engine::WorldText* busName = label(*bus, "shortName", {0.22f, 0, 0}, 0.3f);
    logoColor.objectItems.push_back(&busName->gameObject());
    rig->partyShortNameTexts.push_back(busName);
    rig->busTextureCam = camera(*bus, rig->busTextureWidth, rig->busTextureHeight);

    // The groups are copied here, so an object pushed to the locals after this line would miss the
    // design.
    rig->taggedObjects = {background, logoColor, logo};
}

namespace {

// One rig at a time: two would photograph each other's layers. A request that comes while
// one runs waits for it and then runs in full, so it sees the design as it is by then.
struct Running {
    engine::Handle<GameObject> rig;
    std::vector<CustomTextureGenerator::ResultAction> waiting;
};

Running& running() {
    static Running r;
    return r;
}

}  // namespace

void CustomTextureGenerator::generate(ResultAction action) {
    Running& now = running();
    if (now.rig) {
        now.waiting.push_back(std::move(action));
        return;
    }
    if (!now.waiting.empty()) {
        // A rig that went with its screen left its waiting callers behind.
        std::vector<ResultAction> callers = std::move(now.waiting);
        now.waiting.clear();
        callers.push_back(std::move(action));
        // The callers left behind and the new one share a single generation, and the new one is
        // called last.
        action = [callers] {
            for (const ResultAction& caller : callers) {
                if (caller) caller();
            }
        };
    }
    if (!engine::Resources::hasTemplate(kTemplate)) engine::Resources::addTemplate(kTemplate, buildRig);
    GameObject* root = engine::Resources::instantiate(kTemplate, nullptr);
    // Without a rig the action still runs, so the caller can go on, but no picture is made and
    // isGenerated stays as it was.
    if (!root) {
        if (action) action();
        return;
    }
    root->setName("CustomTextureGenerator");
    // Set before the work starts, so that a request made during it is queued.
    now.rig = root;
    root->getComponent<CustomTextureGenerator>()->generateClass(std::move(action));
}

void CustomTextureGenerator::generateClass(ResultAction action) {
    resultAction = std::move(action);
    startRoutine(run());
}

engine::Routine CustomTextureGenerator::run() {
    co_await steps(false);
    isGenerated = true;
    // The callback comes on the next frame, once the rig is gone; then the requests that
    // waited for this generation make their own.
    std::vector<ResultAction> waiting = std::move(running().waiting);
    running().waiting.clear();
    ResultAction action = std::move(resultAction);
    resultAction = nullptr;
    // Only copies are captured, not this, because the rig is destroyed before the job runs. If A
    // is running when B and C ask, A's action comes first, then one more generation serves both B
    // and C. Should A's action itself call generate, a rig is running again and the request for B
    // and C joins its queue.
    engine::MainThreadQueue::instance().post([action, waiting] {
        if (action) action();
        if (waiting.empty()) return;
        generate([waiting] {
            for (const ResultAction& caller : waiting) {
                if (caller) caller();
            }
        });
    });
    gameObject().destroy();
}

engine::Routine CustomTextureGenerator::steps(bool sceneForm) {
    const JsonNode content = ContentsData::json();
    const std::string shortName = CurrentGame::partyShortName();
    // A short name that is a key of "parties" means a real party, and the rig's cameras are not
    // used.
    if (content["parties"].HasField(shortName)) {
        const std::string icon = content["parties"][shortName]["icon"].str();
        CurrentGame::partyLogo = ResourcePictures::sprite("party-icons/" + icon);
        CurrentGame::partyFlagTexture = textureOf("party-flags/" + icon);
        if (!sceneForm) PartyFlag::flagMaterialTexture() = CurrentGame::partyFlagTexture;
        co_await engine::WaitForEndOfFrame{};
        log("real party materials recreated", sceneForm);
        co_return;
    }
    // The design goes on before the first camera is switched on. Names and colours then hold for
    // all the pictures, and only the bus pattern changes between them.
    applyDesign();
    co_await engine::WaitForEndOfFrame{};

    std::shared_ptr<engine::Texture> picture;
    // Only the logo keeps its alpha, for the clear corners around the disc; flag and bus are made
    // opaque.
    if (engine::Camera* cam = iconCam.get()) co_await photograph(*cam, true, picture);
    CurrentGame::partyLogo = picture ? engine::Sprite::fromTexture(picture) : nullptr;
    co_await engine::WaitForEndOfFrame{};

    // Emptied first because photograph leaves the result alone when it fails; otherwise the logo
    // would be stored as the flag.
    picture.reset();
    if (engine::Camera* cam = flagCam.get()) co_await photograph(*cam, false, picture);
    CurrentGame::partyFlagTexture = picture;
    co_await engine::WaitForEndOfFrame{};

    CurrentGame::customBusTextures.clear();
    for (const JsonNode& skin : content["customParty"]["secondSkins"]) {
        if (engine::MeshRenderer* pattern = busTextureSecondSkinRawImage.get()) pattern->material.texture = textureOf(skin.str());
        co_await engine::WaitForEndOfFrame{};
        picture.reset();
        if (engine::Camera* cam = busTextureCam.get()) co_await photograph(*cam, false, picture);
        // Added even when null, so the list keeps one entry for each of "secondSkins", in the same
        // order.
        CurrentGame::customBusTextures.push_back(picture);
        co_await engine::WaitForEndOfFrame{};
    }

    PartyFlag::flagMaterialTexture() = CurrentGame::partyFlagTexture;
    co_await engine::WaitForEndOfFrame{};
    log("custom party materials recreated", sceneForm);
}

void CustomTextureGenerator::applyDesign() {
    const std::string shortName = CurrentGame::partyShortName();
    for (const auto& text : partyShortNameTexts) {
        if (engine::WorldText* label = text.get()) label->setText(shortName);
    }
    const JsonNode content = ContentsData::json();
    for (const JsonNode& entry : content["custom-parties"]) {
        const std::string tag = entry["tag"].str();
        const std::string type = entry["type"].str();
        const std::string items = entry["items"].str();
        const JsonNode list = content[items];
        const int index = CurrentGame::getPartySlotData(tag).i();
        // With 5 items, 4 is the last index taken and 5 is skipped. A skipped slot leaves its
        // layers as they are, where PartyPreview::storedIndex would fall back to the default.
        if (index < 0 || index >= list.count()) {
            engine::Log::warning("party slot " + tag + " holds " + std::to_string(index) + ", beyond the content's " + items);
            continue;
        }
        std::string value = list[index].str();
        if (type == "logo") value = items + "/" + value;
        for (const TaggedObjects& group : taggedObjects) {
            if (group.tag == tag) group.exec(type, value);
        }
    }
}

engine::Routine CustomTextureGenerator::photograph(engine::Camera& camera, bool withAlpha,
                                                   std::shared_ptr<engine::Texture>& result) {
    // The camera can be destroyed during the waits, so after them it is reached only through this
    // handle. result refers to a variable of the caller, which must outlive this routine.
    engine::Handle<engine::Camera> cam(&camera);
    camera.setEnabled(true);
    // The frame after this one draws with the camera on; its end is past the drawing.
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForEndOfFrame{};
    if (!cam) co_return;
    cam->setEnabled(false);
    std::vector<std::uint8_t> pixels = cam->targetTexture->readPixels();
    const int width = cam->targetTexture->width(), height = cam->targetTexture->height();
    // Four bytes to a pixel: 512 by 512 gives 1,048,576. With any other size there is no whole
    // picture to use, and result stays as it was.
    if (pixels.size() != static_cast<std::size_t>(width) * height * 4) co_return;
    if (!withAlpha) {
        // Alpha is every fourth byte, starting at index 3; it is set to full whatever the blended
        // layers left there.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
    result = engine::Texture::fromPixels(width, height, std::move(pixels));
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("CustomTextureGenerator", [] {
    CustomTextureGenerator::isGenerated = false;
    // The handle is let go and queued callers are dropped without being called.
    running() = Running{};
});
}  // namespace

}  // namespace vorn
