/*
 * Builds a showcase scene: a lit row of turning primitives, a canvas with dialog buttons, a
 * scrolling list and input controls, and a picture drawn by a second camera. Registration hands
 * over only the build function, which makes the screen frame first and then passes its UI root to
 * the helpers. One render texture links two of them: the world's second camera draws into it and a
 * UI image shows it. A layer of its own keeps that camera's object out of the main view and the
 * rest of the world out of the texture.
 */
#include "app/gallery_scene.h"

#include <cmath>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "state/scene_names.h"
#include "ui/activity_indicator.h"
#include "ui/buy_dialog.h"
#include "ui/info_dialog.h"
#include "ui/message_dialog.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

// Used as a bit position in the culling masks: 1u << 8 is 256. The texture camera's mask has only
// that bit and the main camera's has all the others, so both must be built from this one constant
// or an object could show in both views or in neither.
constexpr int kRenderTextureLayer = 8;

// Turns its object about the y axis on game time.
class Spin : public engine::Component {
public:
    explicit Spin(float degreesPerSecond) : speed_(degreesPerSecond) {}
    Spin(const Spin&) = default;

protected:
    // Scaling by the frame time keeps the speed independent of the frame rate: at 30 degrees per
    // second a 0.1 s frame turns the object by 3 degrees, and a full turn takes 12 seconds.
    void update() override { transform().rotate({0, speed_ * engine::Time::deltaTime(), 0}); }

private:
    float speed_;
};

// Takes the mesh data by value and moves it into the mesh, so a caller that no longer needs its
// copy can move it in. The position is local, so under a parent it counts from that parent.
GameObject* shape(const char* name, engine::MeshData data, Color color, Vector3 at, GameObject* parent = nullptr) {
    GameObject* object = GameObject::create(name, parent);
    object->transform().setLocalPosition(at);
    engine::Material material;
    material.color = color;
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(std::move(data)), material);
    return object;
}

// Walks once round the circle and alternates the two radii, which gives two corners per point.
// With 5 points the step is 36 degrees: corner 0 is (0, outer), corner 1 lies at 36 degrees on the
// inner radius. Sine for x and cosine for y start the outline at the top and run it clockwise.
// With 0 points the loop never runs, so nothing is divided by zero and the outline is empty.
std::vector<Vector2> star(int points, float outer, float inner) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back({std::sin(angle) * r, std::cos(angle) * r});
    }
    return outline;
}

void buildWorld(const std::shared_ptr<engine::RenderTexture>& target) {
    using engine::Primitives;
    shape("ground", Primitives::plane(40, 40), Color::fromBytes(104, 150, 92), {0, 0, 0});
    GameObject* row = GameObject::create("primitives");
    struct Item {
        const char* name;
        engine::MeshData data;
        Color color;
        float x;
        float y;
    };
    // For the first four the y value is half the height, so a mesh centred on its origin stands on
    // the ground at y 0: the box is 1.4 high and sits at 0.7, the cylinder 1.8 high at 0.9.
    Item items[] = {
        {"box", Primitives::box({1.4f, 1.4f, 1.4f}), Color::fromBytes(226, 84, 68), -4.0f, 0.7f},
        {"sphere", Primitives::sphere(0.85f), Color::fromBytes(245, 196, 66), -2.0f, 0.85f},
        {"cylinder", Primitives::cylinder(0.7f, 1.8f), Color::fromBytes(70, 140, 220), 0.0f, 0.9f},
        {"capsule", Primitives::capsule(0.6f, 2.0f), Color::fromBytes(150, 92, 200), 2.0f, 1.0f},
        {"star", Primitives::extrudedPolygon(star(5, 1.0f, 0.45f), 0.4f), Color::fromBytes(240, 240, 240), 4.0f, 1.1f},
    };
    // The reference must not be const, because the mesh data is moved out of each entry; after the
    // loop the entries hold no usable meshes.
    for (auto& item : items) {
        GameObject* o = shape(item.name, std::move(item.data), item.color, {item.x, item.y, 0}, row);
        o->addComponent<Spin>(30.0f);
    }
    GameObject* label = GameObject::create("worldText");
    label->transform().setPosition({0, 2.9f, 0.5f});
    auto* text = label->addComponent<engine::WorldText>();
    text->setText("İL SINIRI");
    text->setFontSize(0.8f);
    text->setFont(Theme::boldFont());
    text->setColor(Theme::lightText);

    // A second camera draws its own little scene into the texture shown on the canvas.
    GameObject* rtCamera = GameObject::create("Texture Camera");
    // The second scene sits 100 units along x, well away from the row. The position is set before
    // lookAt, since the direction to the badge at (100, 0, 0) depends on where the camera stands.
    rtCamera->transform().setPosition({100, 1.5f, -4});
    rtCamera->transform().lookAt({100, 0, 0});
    auto* rtCam = rtCamera->addComponent<engine::Camera>();
    rtCam->targetTexture = target;
    rtCam->cullingMask = 1u << kRenderTextureLayer;
    rtCam->backgroundColor = Color::fromBytes(28, 36, 64);
    rtCam->fieldOfView = 45;
    GameObject* badge = shape("badge", Primitives::extrudedPolygon(star(6, 1.3f, 0.7f), 0.5f),
                              Color::fromBytes(230, 60, 60), {100, 0, 0});
    // shape does not set a layer, so it is done here; without it the texture camera would skip the
    // badge and the texture would show only its background colour.
    badge->setLayer(kRenderTextureLayer);
    badge->addComponent<Spin>(60.0f);
}

// Copies the plain style and changes only the fill, so the shared style stays as it was. It gives
// the button no position: the column's layout group stacks the buttons, and the order of the calls
// is the order in the column.
void galleryButton(GameObject& column, const char* name, const char* label, Color fill, std::function<void()> action) {
    Theme::ButtonStyle style = Theme::plainButton;
    style.fill = fill;
    GameObject* b = Theme::button(column, name, label, style);
    b->getComponent<engine::Button>()->addListener(std::move(action));
}

// Hangs the column from the upper left corner, 40 in and 170 down. The actions capture nothing, so
// they stay valid after this function has returned.
void buildDialogButtons(GameObject& ui) {
    GameObject* column = UiFactory::node(ui, "buttons");
    UiFactory::rect(*column).place({0, 1}, {380, 600}, {40, -170}, {0, 1});
    auto* layout = column->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 22;
    galleryButton(*column, "messageButton", "MessageDialog", Theme::primary,
                  [] { MessageDialog::show("Ağrı, Iğdır, Şırnak")->setTitle("İL SINIRI"); });
    galleryButton(*column, "askButton", "MessageDialog.ask", Theme::primary,
                  [] { MessageDialog::ask("ARE_YOU_SURE_TO_ADD_FLOOR", {FormatArg(250)})->setTitle("İL SINIRI"); });
    galleryButton(*column, "infoButton", "InfoDialog", Theme::primary, [] { InfoDialog::show("ALL_SURVEY_MESSAGE"); });
    galleryButton(*column, "buyButton", "BuyDialog", Theme::ok,
                  [] { BuyDialog::ask(false, "ARE_YOU_SURE_TO_ADD_FLOOR", nullptr, nullptr, {FormatArg(250)}); });
    galleryButton(*column, "busyButton", "ActivityIndicator", Theme::danger, [] { ActivityIndicator::show(2.5f); });
}

void buildRenderView(GameObject& ui, const std::shared_ptr<engine::RenderTexture>& target) {
    GameObject* frame = UiFactory::image(ui, "renderView", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*frame).place({1, 1}, {440, 380}, {-40, -340}, {1, 1});
    GameObject* picture = UiFactory::image(*frame, "renderTexture", Color::white());
    // Uses the same texture object the second camera has as its target, so the picture shows what
    // that camera drew and no pixels are copied here.
    picture->getComponent<engine::Image>()->sprite = engine::Sprite::fromTexture(target);
    auto& pictureRect = UiFactory::rect(*picture);
    // Insets of 20 at the sides and top and 60 at the bottom leave 400 by 300 of the 440 by 380
    // frame. The caption, 50 high and raised by 8, ends at 58 and so fits below the picture.
    pictureRect.setOffsetMin({20, 60});
    pictureRect.setOffsetMax({-20, -20});
    GameObject* caption = UiFactory::text(*frame, "caption", "RenderTexture", Theme::FontSize::small, Theme::lightText);
    UiFactory::rect(*caption).place({0.5f, 0}, {400, 50}, {0, 8}, {0.5f, 0});
}

// Nests three nodes: the frame takes the scrolling, the viewport clips, and the content carries
// the rows and moves behind the viewport.
void buildCityList(GameObject& ui) {
    GameObject* listFrame = UiFactory::image(ui, "cityList", Theme::glass, Theme::roundedRect());
    UiFactory::rect(*listFrame).place({1, 0}, {440, 300}, {-40, 40}, {1, 0});
    GameObject* viewport = UiFactory::node(*listFrame, "viewport");
    UiFactory::rect(*viewport).setOffsetMin({16, 16});
    UiFactory::rect(*viewport).setOffsetMax({-16, -16});
    viewport->addComponent<engine::RectMask>();
    viewport->addComponent<engine::Image>(Color::clear());
    GameObject* content = UiFactory::node(*viewport, "content");
    auto& contentRect = UiFactory::rect(*content);
    // Anchored to the viewport's top edge with the pivot at its own top, the content grows
    // downwards as it gets taller, so the first row stays at the top.
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.setPivot({0.5f, 1});
    content->addComponent<engine::VerticalLayoutGroup>()->spacing = 4;
    // Fits the content to its rows: 21 rows of 46 with 20 gaps of 4 come to 1046, against a
    // viewport of 268, which is what gives the list something to scroll.
    content->addComponent<engine::ContentSizeFitter>();
    for (const char* city : {"Adana", "Adıyaman", "Afyonkarahisar", "Ağrı", "Aksaray", "Amasya", "Ankara", "Antalya",
                             "Ardahan", "Artvin", "Aydın", "Balıkesir", "Çanakkale", "Çorum", "Iğdır", "İstanbul",
                             "İzmir", "Muğla", "Şanlıurfa", "Şırnak", "Uşak"}) {
        GameObject* row = UiFactory::text(*content, city, city, Theme::FontSize::body, Theme::text, engine::TextAnchor::MiddleLeft);
        UiFactory::rect(*row).setSizeDelta({400, 46});
        // States the row's size to the layout as well. The width of 400 stays within the
        // viewport's 408, which is the frame's 440 less 16 on either side.
        row->addComponent<engine::LayoutElement>(400.0f, 46.0f);
    }
    auto* scroll = listFrame->addComponent<engine::ScrollRect>();
    // Keeps plain pointers to rects of nodes below the list frame. contentRect has to be a
    // reference for this; the address of a local copy would dangle once the function returns.
    scroll->content = &contentRect;
    scroll->viewport = &UiFactory::rect(*viewport);
}

void buildControls(GameObject& ui) {
    GameObject* controls = UiFactory::image(ui, "controls", Theme::glass, Theme::roundedRect());
    UiFactory::rect(*controls).place({0, 0}, {1340, 120}, {40, 40}, {0, 0});
    auto* row = controls->addComponent<engine::HorizontalLayoutGroup>();
    // The padding leaves 80 of the panel's 120 in height, just what the name field needs. Across,
    // 420 + 70 + 640 with two gaps of 30 and 48 of padding make 1238 of 1340.
    row->padding = {24, 24, 20, 20};
    row->spacing = 30;
    row->childAlignment = {0, 0.5f};

    GameObject* sliderObject = UiFactory::image(*controls, "slider", Theme::track, Theme::roundedRect());
    UiFactory::rect(*sliderObject).setSizeDelta({420, 30});
    GameObject* fill = UiFactory::image(*sliderObject, "fill", Theme::ok, Theme::roundedRect());
    // The fill lies on top of the slider's own image and would otherwise catch the pointer in its
    // place.
    fill->getComponent<engine::Image>()->raycastTarget = false;
    auto* slider = sliderObject->addComponent<engine::Slider>();
    slider->maxValue = 81;
    slider->wholeNumbers = true;
    slider->fillRect = &UiFactory::rect(*fill);
    // Set last, once the range, the rounding and the fill are in place, so 34 is measured against
    // 81 and not against the default maximum.
    slider->setValue(34);

    GameObject* toggleObject = UiFactory::image(*controls, "toggle", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*toggleObject).setSizeDelta({70, 70});
    GameObject* mark = UiFactory::image(*toggleObject, "checkmark", Theme::highlight, Theme::circle());
    UiFactory::rect(*mark).setOffsetMin({14, 14});
    UiFactory::rect(*mark).setOffsetMax({-14, -14});
    mark->getComponent<engine::Image>()->raycastTarget = false;
    auto* toggle = toggleObject->addComponent<engine::Toggle>();
    toggle->checkmark = mark;
    // Comes after the checkmark is assigned, so the toggle already knows which object to show for
    // its state.
    toggle->setIsOn(true);

    GameObject* fieldObject = UiFactory::image(*controls, "partyName", Color::white(), Theme::roundedRect());
    UiFactory::rect(*fieldObject).setSizeDelta({640, 80});
    fieldObject->addComponent<engine::Outline>(Theme::primary, Vector2{2, -2});
    GameObject* fieldText = UiFactory::text(*fieldObject, "text", "", Theme::FontSize::body, Theme::text, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*fieldText).setOffsetMin({24, 0});
    GameObject* hint = UiFactory::text(*fieldObject, "placeholder", "Parti adı: Çağdaş Güneş", Theme::FontSize::body,
                                       Theme::mutedText, engine::TextAnchor::MiddleLeft);
    // The same inset as the text above, so typed text begins where the hint stood.
    UiFactory::rect(*hint).setOffsetMin({24, 0});
    auto* field = fieldObject->addComponent<engine::InputField>();
    field->characterLimit = 24;
    field->textComponent = fieldText->getComponent<engine::Text>();
    field->placeholder = hint->getComponent<engine::Text>();
}

void build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 3.4f, -12}, {0, 0.8f, 0}, 50};
    options.goldVisible = true;
    options.budgetVisible = true;
    options.calendar = true;
    options.buyDialogBlocker = true;
    options.titleKey = "GALLERY_TITLE";
    ScreenParts frame = ScreenFrame::build(options);
    // Every layer except the badge's. The frame has to be built first, because it supplies both
    // this camera and the UI root used below.
    frame.camera->cullingMask = ~(1u << kRenderTextureLayer);

    auto target = engine::RenderTexture::create(512, 512);
    buildWorld(target);
    buildDialogButtons(*frame.ui);
    buildRenderView(*frame.ui, target);
    buildCityList(*frame.ui);
    buildControls(*frame.ui);
}

}  // namespace

// Builds nothing yet; build runs when the scene is loaded. Registration must come before
// GameStart::run, which refuses an unregistered scene name with exit code 2.
void GalleryScene::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kGallery), build); }

}  // namespace vorn
