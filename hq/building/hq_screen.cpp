/*
 * Builds the headquarters scene: the screen frame, the street, facade and garage, the camera rig
 * and the menus. The HQ component is made early, and the builders store handles in it to the
 * objects it later moves, shows or hides. Buttons reach HQ through its instance at the moment of
 * the click, while the building front gets callbacks that hold a handle to it. The order in the
 * build matters: HQ comes before the builders that fill it, and the menus before the interior menu
 * gets its camera. Positions rest on the shared layout constants and on each other, so one changed
 * number often means changing its neighbours.
 */
#include "hq/building/hq_screen.h"

#include "core/reward_video_button.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/world_text.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/foldable_menu.h"
#include "hq/building/hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "hq/building/main_menu_hq.h"
#include "hq/building/room_hq.h"
#include "hq/building/select_vice_president_dialog.h"
#include "hq/camera/pan_camera.h"
#include "hq/garage/garage_menu.h"
#include "hq/rooms/interior_menu.h"
#include "hq/rooms/interior_templates.h"
#include "models/flag.h"
#include "party/menu/settings_dialog.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/building_front.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

constexpr Color kAsphalt = Color::fromBytes(74, 76, 82);
constexpr Color kPavement = Color::fromBytes(184, 180, 170);
constexpr Color kEarth = Color::fromBytes(120, 88, 60);
constexpr Color kDeepEarth = Color::fromBytes(96, 68, 46);
constexpr Color kRoof = Color::fromBytes(90, 94, 104);

HQ* hqOf() { return HQ::instance.get(); }

// Wraps an HQ method as a click handler. HQ is looked up when the handler runs, so a handler can
// be made before HQ exists and does nothing once it is gone.
template <class Method>
std::function<void()> onHq(Method method) {
    return [method] {
        if (HQ* hq = hqOf()) (hq->*method)();
    };
}

// The street in front, the earth round the garage and the invisible backdrop the drags hit.
void buildGround(GameObject& world) {
    GameObject* ground = GameObject::create("Ground", &world);
    // A cut through the street: the pavement and one lane in front, the earth below cut open
    // at the front so the garage shows, the lawn and the land behind.
    constexpr float cut = -4.0f;
    // How far the earth reaches down, far enough to fill the view below the garage.
    constexpr float depth = 90.0f;
    const float half = hq::kGarageHalfWidth;
    // Positions are block middles. The street runs in z from -4 to -1 with its top at 0, and the
    // pavement follows from -1 to 0, ending at the building's front.
    hq::block(*ground, "street", {200, 0.3f, 3.0f}, {0, -0.15f, cut + 1.5f}, kAsphalt);
    // Its top is 0.02 above the street, so the two surfaces do not coincide.
    hq::block(*ground, "laneMarks", {200, 0.02f, 0.15f}, {0, 0.01f, cut + 1.2f}, Color::fromBytes(235, 235, 225));
    hq::block(*ground, "pavement", {200, 0.34f, 1.0f}, {0, -0.13f, cut + 3.5f}, kPavement);
    // The side blocks begin where the garage ends, at x -30 and 30, and go down from -0.3, the
    // underside of the street. In z they reach from the cut at -4 back to 12.
    hq::block(*ground, "earthLeft", {80, depth, 16}, {-half - 40, -depth / 2 - 0.3f, cut + 8}, kEarth);
    hq::block(*ground, "earthRight", {80, depth, 16}, {half + 40, -depth / 2 - 0.3f, cut + 8}, kEarth);
    // The height left under the garage floor: 90 - 6.5 = 83.5. The block hangs with its top at the
    // floor, so its middle is at -6.5 - 41.75 = -48.25.
    const float below = depth + hq::kGarageFloorY;
    hq::block(*ground, "earthBelow", {2 * half, below, 16}, {0, hq::kGarageFloorY - below / 2, cut + 8}, kDeepEarth);
    // Starts at z 12, where the earth blocks end, and runs back to 412.
    hq::block(*ground, "lawnBehind", {400, 0.3f, 400}, {0, -0.15f, cut + 16 + 200}, Color::fromBytes(110, 160, 90));

    GameObject* backdrop = GameObject::create("mapBgr", &world);
    backdrop->setLayer(PanCamera::kMapBgrLayer);
    // Behind the rooms, which are 6 deep, and far wider than the building, so a drag beside or
    // above it still meets something.
    backdrop->transform().setPosition({0, 0, 14});
    auto* collider = backdrop->addComponent<engine::BoxCollider>(Vector3{600, 600, 1});
    collider->setTrigger(true);
}

// Builds the roof, sign, flags and balcony as children of one object, so raising that object lifts
// them together. Heights are counted from the roof line, 1.75 below its origin.
GameObject* buildFacade(GameObject& world, HQ& hq) {
    GameObject* facade = GameObject::create("Facade", &world);
    hq.frontTransfom = engine::Handle<GameObject>(facade);
    // The facade's origin is 1.75 above the top floor's roof line, 1.19 behind the front.
    const float roof = -1.75f;
    // The underside lies on the roof line. With the facade's z of about 1.19 the slab reaches from
    // about -0.3 to 6.3, an overhang of 0.3 at front and back, as at the sides.
    hq::block(*facade, "roof", {2 * hq::kHalfWidth + 0.6f, 0.5f, hq::kRoomDepth + 0.6f}, {0, roof + 0.25f, 1.8f}, kRoof);
    hq::block(*facade, "parapet", {2 * hq::kHalfWidth + 0.6f, 0.6f, 0.3f}, {0, roof + 0.8f, -1.4f}, kRoof);
    auto* board = hq::block(*facade, "tabela", {16, 2.4f, 0.3f}, {0, roof + 3.3f, 1.6f}, CurrentGame::partyColor());
    hq.tabelaMesh = engine::Handle<GameObject>(&board->gameObject());
    // Larger than the board by 0.3 on each side and set behind it, so it shows as a white frame.
    hq::block(*facade, "tabelaRim", {16.6f, 3.0f, 0.2f}, {0, roof + 3.3f, 1.8f}, Color::white());
    // The posts stand on the roof line and end at 2.2, while the board starts at 2.1, so they
    // overlap slightly and leave no gap.
    hq::block(*facade, "tabelaPostLeft", {0.3f, 2.2f, 0.3f}, {-6, roof + 1.1f, 1.7f}, kRoof);
    hq::block(*facade, "tabelaPostRight", {0.3f, 2.2f, 0.3f}, {6, roof + 1.1f, 1.7f}, kRoof);
    // Created without text. It stands at z 1.4, just in front of the board's face at 1.45, or the
    // board would cover it.
    GameObject* text = hq::label(*facade, "signText", "", 0.85f, {0, roof + 3.3f, 1.4f}, Color::white());
    // Leaves 0.4 free at each end of the 16 wide board.
    text->getComponent<engine::WorldText>()->setWidth(15.2f);
    // The poles stand at x -17.5 and 15.5. The right one is set further in, leaving 3 units to the
    // building's edge, more than the cloth's width of 2.4.
    for (float x : {-hq::kHalfWidth + 1.0f, hq::kHalfWidth - 3.0f}) {
        models::FlagLook look{.primary = CurrentGame::partyColor(), .secondary = CurrentGame::partyColor2(),
                              .texture = CurrentGame::partyFlagTexture, .poleHeight = 4.5f, .clothWidth = 2.4f,
                              .clothHeight = 1.6f};
        GameObject* flag = models::buildFlag(facade, look);
        flag->setName("partyFlag");
        flag->transform().setLocalPosition({x, roof + 0.5f, -0.6f});
    }
    GameObject* balcony = GameObject::create("balconyNode", facade);
    balcony->transform().setLocalPosition({0, roof + 0.5f, -2.0f});
    // The half turn makes a child with local yaw 0 face the camera, as prepareBalcony places its
    // people. It also turns the axes: local +z points towards the street and local +x to the left.
    balcony->transform().setLocalEulerAngles({0, 180, 0});
    hq.balconyNode = engine::Handle<GameObject>(balcony);
    return facade;
}

// Makes the garage a room of its own, with three empty roots for vehicles. The roots are children
// of the garage, so their heights count from its floor: 0.3 there is -6.2 in the world.
void buildGarage(GameObject& world, HQ& hq) {
    GameObject* garage = GameObject::create("garaj", &world);
    garage->transform().setPosition({0, hq::kGarageFloorY, 0});
    hq.garageRoom = engine::Handle<RoomHq>(garage->addComponent<RoomHq>());
    // Where the garage's camera moves look: the buses round x −13 (the menu's part view
    // with the room's offset at −17), the police cars round 3, the guard cars round 11.
    GameObject* bus = GameObject::create("busRoot", garage);
    bus->transform().setLocalPosition({-24, 0.3f, 2.5f});
    GameObject* police = GameObject::create("policeRoot", garage);
    police->transform().setLocalPosition({4, 0.3f, 0});
    GameObject* guards = GameObject::create("guardsRoot", garage);
    guards->transform().setLocalPosition({12, 0.3f, 8});
    hq.busRoot = engine::Handle<GameObject>(bus);
    hq.policeRoot = engine::Handle<GameObject>(police);
    hq.guardsRoot = engine::Handle<GameObject>(guards);
}

GameObject* menuButton(GameObject& parent, const char* name, const char* key, Color fill, Vector2 size,
                       std::function<void()> action) {
    // A copy of the shared style, so the changes below stay with this button.
    Theme::ButtonStyle style = Theme::plainButton;
    style.fill = fill;
    style.size = size;
    style.fontSize = Theme::FontSize::small;
    GameObject* button = Theme::button(parent, name, key, style);
    button->getComponent<engine::Button>()->addListener(std::move(action));
    return button;
}

// The actions of the headquarters, in a panel that slides in from the right edge.
GameObject* buildActions(GameObject& ui, HQ& hq) {
    GameObject* panel = UiFactory::image(ui, "actionsPanel", Theme::glass, Theme::roundedRect());
    auto& rect = UiFactory::rect(*panel);
    // Between the calendar above and the map button below.
    rect.place({1, 0}, {320, 600}, {-20, 140}, {1, 0});
    // The fold component lives on the panel it moves and needs both resting positions, since it
    // slides between them.
    auto* fold = panel->addComponent<FoldableMenu>();
    fold->selfRect = engine::Handle<GameObject>(panel);
    // The same position the panel was placed at above; change both together, or the panel jumps on
    // its first unfolding.
    fold->unfold = {-20, 140};
    // Moves the panel 320 to the right, its whole width. Because it rested 20 from the edge, a
    // strip of 20 stays on screen.
    fold->fold = {300, 140};
    hq.foldableMenu = engine::Handle<FoldableMenu>(fold);

    GameObject* handle = UiFactory::button(*panel, "foldButton", "arrow", "▼", Theme::primary, Theme::lightText,
                                           Theme::roundedRect());
    // Hangs over the panel's left edge, from 56 outside to 8 inside, so it can still be reached
    // when the panel is folded away.
    UiFactory::rect(*handle).place({0, 0.5f}, {64, 180}, {-56, 0}, {0, 0.5f});
    handle->getComponent<engine::Button>()->addListener(engine::bindMethod(*fold, &FoldableMenu::onFoldButtonClick));
    GameObject* arrow = handle->findChild("arrow");
    arrow->getComponent<engine::Text>()->fontSize = Theme::FontSize::large;
    fold->arrow = engine::Handle<GameObject>(arrow);

    // HqBot reaches these buttons by path, through actionsPanel, buttons and the button's name, so
    // a renamed object has to be changed there too.
    GameObject* column = UiFactory::node(*panel, "buttons");
    auto& columnRect = UiFactory::rect(*column);
    // The insets leave 280 by 568 of the 320 by 600 panel for the buttons.
    columnRect.setOffsetMin({20, 16});
    columnRect.setOffsetMax({-20, -16});
    auto* layout = column->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = {0.5f, 0.5f};
    // Eight buttons of 64 with seven gaps of 8 make 568, exactly the column's height. A ninth
    // needs a taller panel or smaller buttons.
    const Vector2 size{280, 64};
    menuButton(*column, "lawButton", "HQ_LAW", Theme::primary, size, onHq(&HQ::onLawClick));
    menuButton(*column, "tvButton", "HQ_TV", Theme::primary, size, onHq(&HQ::onTvClick));
    menuButton(*column, "politicsButton", "HQ_POLITICS", Theme::primary, size, onHq(&HQ::onPoliticsClick));
    menuButton(*column, "financeButton", "HQ_FINANCE", Theme::primary, size, onHq(&HQ::onFinanceClick));
    GameObject* video = menuButton(*column, "watchAdButton", "HQ_WATCH_AD", Theme::ok, size, onHq(&HQ::onWatchAdClick));
    video->addComponent<RewardVideoButton>();
    menuButton(*column, "leaderboardButton", "HQ_LEADERBOARD", Theme::primary, size, onHq(&HQ::onLeaderboardClick));
    menuButton(*column, "inviteButton", "HQ_INVITE", Theme::primary, size, onHq(&HQ::onInviteClick));
    GameObject* crash = menuButton(*column, "crashTestButton", "HQ_CRASH_TEST", Theme::danger, size, onHq(&HQ::onCrashTestClick));
    // Kept so that HQ can reach this one button apart from the panel.
    hq.crashTestButton = engine::Handle<GameObject>(crash);
    return panel;
}

// The anchor also serves as the pivot, so the offset is measured from the same edge of the note
// and of the screen: {0.5, 1} hangs it from the top middle. The key is both the text and the name
// of the text object.
GameObject* glassNote(GameObject& ui, const char* name, const char* key, Vector2 anchor, Vector2 size, Vector2 at) {
    GameObject* panel = UiFactory::image(ui, name, Theme::glass, Theme::roundedRect());
    UiFactory::rect(*panel).place(anchor, size, at, anchor);
    GameObject* text = UiFactory::text(*panel, key, key, Theme::FontSize::body, Theme::text);
    auto& rect = UiFactory::rect(*text);
    rect.setOffsetMin({24, 10});
    rect.setOffsetMax({-24, -10});
    return panel;
}

// Creates the menus and sorts their objects by menu type, so that HQ can switch between them by
// name.
void buildMenus(GameObject& ui, HQ& hq) {
    GameObject* actions = buildActions(ui, hq);
    GameObject* map = menuButton(ui, "mapButton", "HQ_MAP", Theme::ok, {400, 104}, onHq(&HQ::onMapClick));
    // Reaches up to 124, which leaves 16 below the actions panel at 140.
    UiFactory::rect(*map).place({1, 0}, {400, 104}, {-20, 20}, {1, 0});
    // The label is found under its text key, so a change of the key passed to menuButton has to be
    // repeated here.
    map->findChild("HQ_MAP")->getComponent<engine::Text>()->fontSize = Theme::FontSize::large;
    GameObject* build = menuButton(ui, "buildButton", "HQ_BUILD", Theme::primary, {260, 104},
                                   onHq(&HQ::onBuildGameToggleButton));
    // The map button takes 20 to 420 from the right edge; this one starts at 440, a gap of 20.
    UiFactory::rect(*build).place({1, 0}, {260, 104}, {-440, 20}, {1, 0});

    GameObject* roomMenu = UiFactory::node(ui, "bottomPanelRoot");
    // Centred 165 left of the middle, which keeps the row away from the buttons in the right
    // corner.
    UiFactory::rect(*roomMenu).place({0.5f, 0}, {1100, 180}, {-165, 20}, {0.5f, 0});
    auto* row = roomMenu->addComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 16;
    row->childAlignment = {0.5f, 0.5f};
    hq.bottomPanelRoot = engine::Handle<GameObject>(roomMenu);

    GameObject* title = UiFactory::image(ui, "bottomPanelTitle", Theme::primary, Theme::roundedRect());
    // The row below ends at 20 + 180 = 200, so the title floats 16 above it and shares its shift
    // to the left.
    UiFactory::rect(*title).place({0.5f, 0}, {620, 76}, {-165, 216}, {0.5f, 0});
    GameObject* titleText = UiFactory::text(*title, "titleText", "", Theme::FontSize::large, Theme::lightText);
    titleText->getComponent<engine::Text>()->font = Theme::boldFont();
    // The title's background only informs, so taps on it pass through to the building behind.
    title->getComponent<engine::Image>()->raycastTarget = false;
    hq.bottomPanelTitle = engine::Handle<GameObject>(title);

    GameObject* hint = glassNote(ui, "buildHint", "HQ_BUILD_HINT", {0.5f, 1}, {900, 100}, {0, -150});
    InteriorMenu* interiorMenu = InteriorMenu::build(ui);
    hq.interiorMenu = engine::Handle<InteriorMenu>(interiorMenu);
    GameObject* interior = &interiorMenu->gameObject();
    GarageMenu* garageMenu = GarageMenu::build(ui);
    hq.garageMenu = engine::Handle<GarageMenu>(garageMenu);
    GameObject* garage = &garageMenu->gameObject();
    // The hint belongs to the build menu alone and starts hidden.
    hint->setActive(false);

    auto h = [](GameObject* o) { return engine::Handle<GameObject>(o); };
    // Which objects each menu type shows. One object may stand in several lists: the build button
    // is in both manage and build, so the same button can enter the build menu and leave it.
    hq.menuObjects = {
        {"manage", {h(actions), h(map), h(build), h(roomMenu)}},
        {"build", {h(build), h(hint)}},
        {"interior", {h(interior)}},
        {"garage", {h(garage)}},
    };
    hq.manageMenuPanel = engine::Handle<GameObject>(actions);

    // Covers the whole UI in black; HQ keeps the handle to show or hide it.
    GameObject* wait = UiFactory::image(ui, "waitPanel", Color::black());
    UiFactory::rect(*wait).stretchToParent();
    hq.waitPanel = engine::Handle<GameObject>(wait);
}

// The street front follows the camera while the controller runs; the added-floor cut-scene
// pauses the controller with the whole building in view and raises the roof to the new top.
BuildingFrontHost frontHost(HQ* controller) {
    // The callbacks hold a handle and test it on each call, because they may run after HQ has been
    // destroyed.
    engine::Handle<HQ> hq(controller);
    BuildingFrontHost host;
    // Disabling HQ for the cut-scene also stops the following, and enabling it again resumes it.
    host.following = [hq] { return hq && hq->enabled(); };
    host.building = [hq] { return hq && hq->menuType() == "build"; };
    // Has to be paired with endFloorCutScene, otherwise HQ stays disabled.
    host.beginFloorCutScene = [hq] {
        if (!hq) return;
        hq->setEnabled(false);
        if (hq->panCamera) {
            // Aims at half the height of the building: three floors make 12, so the camera goes to
            // y 6.
            const float top = hq::kFloorHeight * static_cast<float>(CurrentGame::HQ()["floors"].count());
            hq->panCamera->zoomToPosition({0, top * 0.5f, -95.0f}, 1.0f);
        }
    };
    host.raiseRoof = [hq](int floors) {
        // Only the height changes, over the same second as the zoom. Three floors give 4 * 3 +
        // 1.75 = 13.75.
        if (hq && hq->frontTransfom) engine::Tweens::localMoveY(*hq->frontTransfom, hq::facadePosition(floors).y, 1.0f);
    };
    host.endFloorCutScene = [hq] {
        if (!hq) return;
        hq->setEnabled(true);
        // Comes after enabling, so the floors are brought up to date with the controller running
        // again.
        hq->refreshFloors();
    };
    return host;
}

}  // namespace

// Assembles the scene from the outside in. The dialog and interior templates are registered first,
// before HQ or a menu could ask for them.
void HQScreen::build() {
    SelectVicePresidentDialog::registerTemplate();
    InteriorTemplates::registerAll();
    ScreenOptions options;
    options.camera = ScreenCamera{{0, 0, -60}, {0, 0, 100}, 50, Theme::Light::sky};
    options.goldVisible = true;
    options.budgetVisible = true;
    options.calendar = true;
    options.backKey = "MAIN_MENU";
    // HQ does not exist yet at this point; the handler looks it up only when the player goes back.
    options.onBack = onHq(&HQ::onBackClick);
    ScreenParts frame = ScreenFrame::build(options);

    GameObject* world = GameObject::create("HQBuilding");
    // Made before the ground, facade and garage, because the builders below write their handles
    // into it.
    auto* hq = world->addComponent<HQ>();
    GameObject* floors = GameObject::create("floorsRoot", world);
    hq->floorsRoot = engine::Handle<GameObject>(floors);
    buildGround(*world);
    buildFacade(*world, *hq);
    buildGarage(*world, *hq);
    GameObject* crowd = GameObject::create("crowdNode", world);
    // In front of the street's cut at z -4, between the building and the camera.
    crowd->transform().setPosition({0, 0, -9});
    hq->crowdNode = engine::Handle<GameObject>(crowd);

    // The camera hangs under a rig: PanCamera sits on the rig and the camera keeps its own offset
    // of 60 towards the viewer. The view's position is the two added together, here {0, 4, -60},
    // and HqBot adds them the same way to see whether the view stands still.
    GameObject* rig = GameObject::create("CameraRig");
    rig->transform().setPosition({0, 4, 0});
    GameObject& cameraObject = frame.camera->gameObject();
    // The local position and rotation are set right after, so nothing of the frame's own placement
    // is kept.
    cameraObject.setParent(rig, false);
    cameraObject.transform().setLocalPosition({0, 0, -60});
    cameraObject.transform().setLocalEulerAngles({0, 0, 0});
    auto* pan = rig->addComponent<PanCamera>();
    pan->cam = engine::Handle<engine::Camera>(frame.camera);
    pan->setHost(hq);
    hq->panCamera = engine::Handle<PanCamera>(pan);

    GameObject* front = GameObject::create("BuildingFront", world);
    auto* buildingFront = front->addComponent<BuildingFront>();
    buildingFront->camTransfom = engine::Handle<GameObject>(&cameraObject);
    // Taken from the same constants as the rooms and the facade, so the street front matches the
    // building's size.
    buildingFront->floorHeight = hq::kFloorHeight;
    buildingFront->halfWidth = hq::kHalfWidth;
    buildingFront->host = frontHost(hq);

    // The back button may be absent; then the handle stays empty.
    if (frame.back) {
        hq->backMenuText = engine::Handle<engine::Text>(frame.back->gameObject().getComponentInChildren<engine::Text>(true));
    }
    buildMenus(*frame.ui, *hq);
    // Has to follow buildMenus, which creates the interior menu and stores its handle.
    hq->interiorMenu->cam = engine::Handle<engine::Camera>(frame.camera);
    GameObject* gear = SettingsDialog::createButton(*frame.ui, onHq(&HQ::onSettingClick));
    // Moves the settings button clear of the calendar, which this screen shows.
    ScreenFrame::clearCalendar(*gear, frame);
}

// Only hands over the build function under the scene's name, and sets up the headquarters behind
// the main menu; nothing is built by the registration itself.
void HQScreen::registerScene() {
    engine::SceneRegistry::add(std::string(SceneNames::kHQ), build);
    MainMenuHQ::installBehindMainMenu();
}

}  // namespace vorn
