/*
 * Builds the main menu scene and leads from it into a new, continued, loaded or invited game. The
 * registered builder makes the backdrop, the menu component and the canvas, whose buttons are
 * bound to that component. A start routine then spawns the leader, waits for start-up to finish
 * and only then allows Continue. CustomTextureGenerator::isGenerated ties the paths together: it
 * is cleared whenever the game or the account changes, and decides whether the headquarters open
 * at once or after the pictures are made.
 */
#include "party/menu/main_menu.h"

#include "core/analytics_utils.h"
#include "core/db_manager.h"
#include "core/scene_transition.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "models/bus.h"
#include "models/podium.h"
#include "party/avatar/leader.h"
#include "party/logo/custom_texture_generator.h"
#include "party/logo/party_flag.h"
#include "party/logo/prepare_custom_logo.h"
#include "party/menu/how_to_play.h"
#include "party/menu/invitation_dialog.h"
#include "party/menu/load_game_dialog.h"
#include "party/menu/settings_dialog.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

engine::Handle<MainMenu> MainMenu::instance;

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector3;

constexpr engine::Vector2 kMenuButton{640, 104};
constexpr float kMenuButtonStep = 126.0f;

// Events are dropped silently when there is no analytics object, so callers need no check of their
// own.
void report(std::string_view event) {
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logSimpleEvent(event);
}

GameObject* shape(GameObject* parent, const char* name, engine::MeshData data, Color color, Vector3 at) {
    GameObject* object = GameObject::create(name, parent);
    object->transform().setLocalPosition(at);
    engine::Material material;
    material.color = color;
    object->addComponent<engine::MeshRenderer>(engine::Mesh::create(std::move(data)), material);
    return object;
}

// The square before party headquarters: the real parties' flags in a row, the podium where
// the leader stands, the campaign bus waiting.
GameObject* buildBackdrop() {
    GameObject* world = GameObject::create("Backdrop");
    shape(world, "ground", engine::Primitives::plane(60, 60), Color::fromBytes(112, 150, 98), {0, 0, 0});
    shape(world, "square", engine::Primitives::box({14, 0.04f, 7}), Color::fromBytes(196, 188, 172), {2, 0.02f, 1.5f});
    // An installed model replaces only the plain building and its windows; the ground, flags,
    // podium and bus are built in both cases.
    if (MainMenu::backdropModel) {
        MainMenu::backdropModel(*world);
    } else {
        shape(world, "building", engine::Primitives::box({16, 7, 1}), Color::fromBytes(232, 226, 214), {2, 3.5f, 6.5f});
        // The seven windows run from x -4 to 8 on a wall that spans -6 to 10. The wall's front
        // face is at z 6.0, and the windows, 0.1 deep and centred at 5.95, stand out from it
        // towards the camera.
        for (int i = 0; i < 7; ++i) {
            shape(world, "window", engine::Primitives::box({1.2f, 1.6f, 0.1f}), Color::fromBytes(52, 70, 96),
                  {-4.0f + i * 2.0f, 4.4f, 5.95f});
        }
    }
    int index = 0;
    for (const JsonNode& party : ContentsData::json()["parties"]) {
        PartyFlag* flag = PartyFlag::create(world, 3.4f);
        // Flags stand 1.7 apart in the order of the contents data, so the third one, index 2, is
        // at x 3.6.
        flag->gameObject().transform().setLocalPosition({0.2f + index * 1.7f, 0, 4.2f});
        flag->set(party["icon"].str());
        ++index;
    }
    models::PodiumLook podiumLook;
    podiumLook.front = Theme::primary;
    GameObject* podium = models::buildPodium(world, podiumLook);
    podium->transform().setLocalPosition({2.4f, 0, 0.6f});
    podium->transform().setLocalEulerAngles({0, 180, 0});
    models::BusLook busLook;
    busLook.accent = Color::fromBytes(215, 38, 61);
    busLook.signText = "VORN";
    GameObject* bus = models::buildBus(world, busLook);
    bus->transform().setLocalPosition({-6.5f, 0, 3.0f});
    bus->transform().setLocalEulerAngles({0, 110, 0});

    GameObject* avatarRoot = GameObject::create("AvatarSystem", world);
    // Same x as the podium but 0.65 further from the camera, so the leader stands behind it, and
    // both are turned by 180 degrees.
    avatarRoot->transform().setLocalPosition({2.4f, 0, 1.25f});
    avatarRoot->transform().setLocalEulerAngles({0, 180, 0});
    // Stays inactive until startMenu switches it on just before spawning the leader.
    avatarRoot->setActive(false);
    return avatarRoot;
}

// Places a button by its row from the top of the column: row 3 lies at y -378. The step of 126
// against a height of 104 leaves 22 between buttons.
GameObject* menuButton(GameObject& column, const char* name, const char* key, int row, Color color,
                       std::function<void()> onClick) {
    GameObject* button = WalletLayout::button(column, name, key, {0, 0}, kMenuButton, color, std::move(onClick));
    UiFactory::rect(*button).place({0, 1}, kMenuButton, {0, -kMenuButtonStep * static_cast<float>(row)}, {0, 1});
    // The label is a child named after the text key, so the same key must be used to create the
    // button and to find it.
    auto* label = button->findChild(key)->getComponent<engine::Text>();
    label->font = Theme::boldFont();
    label->fontSize = 44;
    return button;
}

void buildCanvas(MainMenu& menu, GameObject& canvas) {

    GameObject* title = UiFactory::text(canvas, "title", "VORN", 170, Theme::lightText, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*title).place({0, 1}, {900, 200}, {110, -60}, {0, 1});
    title->getComponent<engine::Text>()->font = Theme::boldFont();
    title->addComponent<engine::Outline>(Theme::primary, engine::Vector2{5, -5});
    GameObject* subtitle = UiFactory::text(canvas, "MAIN_MENU_SUBTITLE", "MAIN_MENU_SUBTITLE", 40, Theme::lightText,
                                           engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*subtitle).place({0, 1}, {900, 60}, {116, -255}, {0, 1});
    subtitle->addComponent<engine::Outline>(Theme::primary, engine::Vector2{2, -2});

    GameObject* column = UiFactory::node(canvas, "buttons");
    // The height allows for five rows; another button needs a larger factor here.
    UiFactory::rect(*column).place({0, 1}, {kMenuButton.x, 5 * kMenuButtonStep}, {110, -360}, {0, 1});
    menuButton(*column, "newGameButton", "NEW_GAME", 0, Theme::ok, engine::bindMethod(menu, &MainMenu::onNewGameClick));
    GameObject* resume = menuButton(*column, "continueButton", "CONTINUE", 1, Theme::primary,
                                    engine::bindMethod(menu, &MainMenu::onContinueGameClick));
    menu.continueButton = resume->getComponent<engine::Button>();
    menuButton(*column, "loadGameButton", "LOAD_GAME", 2, Theme::primary, engine::bindMethod(menu, &MainMenu::onLoadGameClick));
    menuButton(*column, "invitationButton", "LOAD_INVITATION", 3, Theme::primary,
               engine::bindMethod(menu, &MainMenu::onLoadInvitationClick));
    menuButton(*column, "howToPlayButton", "HOW_TO_PLAY", 4, Theme::primary, engine::bindMethod(menu, &MainMenu::onHowToPlayClick));

    SettingsDialog::createButton(canvas, engine::bindMethod(menu, &MainMenu::onSettingsClick));
    GameObject* account = WalletLayout::button(canvas, "accountButton", "GAMES_ACCOUNT", {0, 0}, {400, 100},
                                               Theme::primary, engine::bindMethod(menu, &MainMenu::kestrelGamePlayLogInOut));
    UiFactory::rect(*account).place({1, 1}, {400, 100}, {-210, -65}, {1, 1});
    auto* accountLabel = account->findChild("GAMES_ACCOUNT")->getComponent<engine::Text>();
    accountLabel->fontSize = 32;
    // The lamp is 40 wide and centred 160 left of the middle of a button 400 wide, so it covers 20
    // to 60 from the left edge. The label starts at 60 to keep clear of it.
    UiFactory::rect(accountLabel->gameObject()).setOffsetMin({60, 0});
    // The sign-in state shows as a lamp on the button: green signed in, red not.
    engine::Image* lamp = WalletLayout::icon(*account, "GGPSlogInOut", {-160, 0}, {40, 40}, Theme::danger);
    lamp->sprite = Theme::circle();
    // Lets a tap on the lamp go through to the button beneath it.
    lamp->raycastTarget = false;
    menu.kestrelButtonImage = lamp;

    GameObject* code = UiFactory::text(canvas, "userIdDBText", "", 30, Color{1, 1, 1, 0.85f}, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*code).place({0, 0}, {700, 50}, {110, 30}, {0, 0});
    code->addComponent<engine::Outline>(Theme::primary, engine::Vector2{2, -2});
    menu.userIdDBText = code->getComponent<engine::Text>();

    // Covers the whole menu until onAvatarSystemReady hides it.
    GameObject* wait = UiFactory::image(canvas, "waitPanel", Theme::primary);
    UiFactory::rect(*wait).stretchToParent();
    WalletLayout::text(*wait, "LOADING", "LOADING", 54, {0, 0}, {1200, 100}, Theme::lightText);
    menu.waitPanel = wait;
    Lang::executeHierarchy(&canvas, false);
}

// The backdrop comes first because it yields the avatar root, and the component must exist before
// the canvas, since the buttons bind to it and the canvas fills its handles.
void build() {
    ScreenOptions options;
    options.camera = ScreenCamera{{1.2f, 2.3f, -7.5f}, {1.6f, 1.5f, 0}, 48};
    ScreenParts frame = ScreenFrame::build(options);
    // Takes the rig layer's bit out of the mask, so this camera does not draw what the texture
    // generator keeps on that layer.
    frame.camera->cullingMask = ~(1u << CustomTextureGenerator::kRigLayer);
    GameObject* avatarRoot = buildBackdrop();
    GameObject* owner = GameObject::create("MainMenu");
    auto* menu = owner->addComponent<MainMenu>();
    menu->avatarSystemRoot = avatarRoot;
    buildCanvas(*menu, *frame.ui);
}

}  // namespace

void MainMenu::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kMainMenu), build); }

void MainMenu::awake() { instance = this; }

void MainMenu::start() { startRoutine(startMenu()); }

// Brings the menu to life in stages: lamp and reset, then the leader, then what depends on
// finished start-up. kestrelGamePlayLogInOut runs it again after a sign-in or sign-out, so it sets
// the lamp, the user code and Continue afresh instead of relying on their first values.
engine::Routine MainMenu::startMenu() {
    if (engine::Image* image = kestrelButtonImage.get()) {
        image->setColor(VornRules::cloudSigned ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    CustomTextureGenerator::isGenerated = false;
    // Before start-up has finished it is not known whether there is a game to continue, so the
    // button stays off until the check further down.
    setContinueUsable(false);
    co_await engine::WaitForEndOfFrame{};
    if (GameObject* root = avatarSystemRoot.get()) {
        root->setActive(true);
        // The player's leader at the podium: the running game's, else the default one.
        Leader* leader = Leader::spawn(root);
        if (leader) {
            // The avatar may become ready after the menu has been left, so the callback holds a
            // handle and does nothing if the menu is gone.
            engine::Handle<MainMenu> self(this);
            leader->onAvatarReady([self] {
                if (MainMenu* menu = self.get()) menu->onAvatarSystemReady();
            });
        } else {
            // Without a leader no ready callback will come, and the wait panel would cover the
            // menu for good.
            onAvatarSystemReady();
        }
    }
    if (engine::Text* code = userIdDBText.get()) code->setText("");
    // The game id, the check for Continue and the user code are read only after this point.
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    Lang::executeHierarchy(GameObject::find("Canvas", true), false);
    engine::Log::info("game id: " + std::to_string(CurrentGame::gameIdDB()));
    setContinueUsable(CurrentGame::canContinueGame());
    // The running game's pictures are made here, so the headquarters show them on continue.
    if (CurrentGame::canContinueGame()) CustomTextureGenerator::generate({});
    if (engine::Text* code = userIdDBText.get()) {
        // With app version 12 and user id 345 this reads "PQM4-12-345".
        code->setText("PQM4-" + std::to_string(DBManager::appVersion()) + "-" + std::to_string(DBManager::userIdDB()));
    }
}

void MainMenu::setContinueUsable(bool usable) {
    if (engine::Button* button = continueButton.get()) button->interactable = usable;
}

void MainMenu::onAvatarSystemReady() {
    if (GameObject* panel = waitPanel.get()) panel->setActive(false);
}

void MainMenu::onNewGameClick() {
    // The order matters: the running game is saved before clearAll wipes it. The picture flag is
    // cleared as well, because the pictures made so far belong to the old party.
    auto startNew = [](bool save) {
        report("new_game_start");
        CustomTextureGenerator::isGenerated = false;
        if (save) DBManager::saveData();
        CurrentGame::clearAll();
        SceneTransition::load(SceneNames::kCustomize);
    };
    // With no game to continue there is nothing to save, so the question is skipped.
    if (!CurrentGame::canContinueGame()) {
        startNew(false);
        return;
    }
    MessageDialog::ask("GAME_WILL_BE_SAVED_AND_START_NEW_GAME", [startNew](bool ok) {
        if (ok) startNew(true);
    });
}

void MainMenu::onContinueGameClick() {
    // The method is public and can be called without the button, so it checks the button's state
    // itself.
    if (engine::Button* button = continueButton.get(); button && !button->interactable) return;
    report("continue_game");
    openHeadquarters();
}

// The headquarters show the party's pictures: a game whose pictures are not made yet (another
// game was loaded, or the menu's generation has not finished) goes through their making.
void MainMenu::openHeadquarters() {
    if (CustomTextureGenerator::isGenerated) {
        SceneTransition::load(SceneNames::kHQ);
        return;
    }
    PrepareCustomLogo::afterLoadScene(SceneNames::kHQ);
}

void MainMenu::onLoadGameClick() {
    engine::Handle<MainMenu> self(this);
    // The running game is saved before another takes its place. Of the document handed over only
    // "id", the slot number, is used; the game itself is read from the slot. Broken slots cannot
    // arrive here because this call does not allow their selection. Clearing the picture flag
    // makes openHeadquarters go through the making of the new party's pictures.
    LoadGameDialog::show([self](JsonNode game) {
        if (!game.exists()) return;
        report("load_game");
        DBManager::saveData();
        CustomTextureGenerator::isGenerated = false;
        CurrentGame::loadFromSlot(game["id"].i());
        if (MainMenu* menu = self.get()) menu->openHeadquarters();
    });
}

void MainMenu::onLoadInvitationClick() {
    // No saving or loading happens here; the dialog is only given openHeadquarters as the step to
    // go on with.
    InvitationDialog::show(engine::bindMethod(*this, &MainMenu::openHeadquarters));
}

void MainMenu::onHowToPlayClick() {
    report("how_to_play");
    HowToPlay::show();
}

void MainMenu::onSettingsClick() { SettingsDialog::show(""); }

// Signs in when signed out, without asking, and signs out after a question when signed in. In both
// cases VornRules is restarted before startMenu runs again, because that routine waits for
// VornRules::isInitialized.
void MainMenu::kestrelGamePlayLogInOut() {
    engine::Handle<MainMenu> self(this);
    auto restarted = [self] {
        // The answer to the question may come after the menu is gone; the restart of VornRules
        // still happens then, and only the menu's own refresh is left out.
        MainMenu* menu = self.get();
        if (!menu) return;
        menu->setContinueUsable(false);
        CustomTextureGenerator::isGenerated = false;
        menu->startRoutine(menu->startMenu());
    };
    if (!VornRules::cloudSigned) {
        VornRules::restart();
        restarted();
        return;
    }
    MessageDialog::ask("ARE_YOU_SURE_TO_LOGOUT_KESTREL_GAME_PLAY", [restarted](bool ok) {
        if (!ok) return;
        VornRules::signOutAndRestart();
        restarted();
    });
}

}  // namespace vorn
