/*
 * Builds a small headquarters out of blocks and sets it turning behind the main menu. create lays
 * out two groups under the root: the body with its floors and windows, and the front with the
 * roof, the flag and, if asked for, the signboard. When the component starts, prepare waits for
 * the rules, then dresses the front from the current game or hides the party's things, and last
 * starts the turn. The handles filled in create are the link between the two steps, and prepare
 * tests them because a model may have been made without a signboard.
 */
#include "hq/building/main_menu_hq.h"

#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "models/flag.h"
#include "party/menu/main_menu.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/turkish_case.h"

namespace vorn {

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kStone = Color::fromBytes(232, 226, 212);
constexpr Color kGlass = Color::fromBytes(58, 78, 104);
constexpr Color kLight = Color::fromBytes(255, 214, 130);
constexpr int kModelFloors = 4;

// Floors stack upwards from y = 0. A box is placed by its centre, hence the half height and half
// depth added here: the front face lies at z = 0 and the rooms reach back to kRoomDepth.
void floors(GameObject& body, int count) {
    for (int f = 0; f < count; ++f) {
        const float y = hq::kFloorHeight * static_cast<float>(f);
        hq::block(body, "floor" + std::to_string(f), {2 * hq::kHalfWidth, hq::kFloorHeight, hq::kRoomDepth},
                  {0, y + hq::kFloorHeight / 2, hq::kRoomDepth / 2}, kStone);
        for (int w = 0; w < 9; ++w) {
            const float x = -hq::kHalfWidth + 2.3f + 3.6f * static_cast<float>(w);
            // A fixed pattern in place of chance, so the same windows glow each time. On floor 0
            // the panes 0, 2, 5 and 7 are lit; on floor 1 the 7 shifts it to 1, 3, 6 and 8.
            const bool lit = (f * 7 + w * 3) % 5 < 2;
            // The pane is 0.1 thick and centred at -0.05, so its back touches the wall's face at z
            // = 0 and the two don't overlap.
            auto* pane = lit ? hq::glowBlock(body, "window", {2, 2.1f, 0.1f}, {x, y + 2.1f, -0.05f}, kLight)
                             : hq::block(body, "window", {2, 2.1f, 0.1f}, {x, y + 2.1f, -0.05f}, kGlass);
            (void)pane;
        }
    }
}

}  // namespace

MainMenuHQ* MainMenuHQ::create(GameObject* parent, bool signboard) {
    GameObject* root = GameObject::create("MainMenuHQ", parent);
    auto* model = root->addComponent<MainMenuHQ>();
    // A saved count of zero still gives one floor, so the model is never just a roof.
    const int count = CurrentGame::canContinueGame() ? std::max(1, CurrentGame::HQ()["floors"].count()) : kModelFloors;
    GameObject* body = GameObject::create("body", root);
    floors(*body, count);
    GameObject* front = GameObject::create("front", root);
    model->frontTransfom = engine::Handle<GameObject>(front);
    // The roof's top is at -1.5 + 0.25 = -1.25 below the front's origin, which is the height the
    // flag is planted at further down. Change one and the other must follow.
    hq::block(*front, "roof", {2 * hq::kHalfWidth + 0.6f, 0.5f, hq::kRoomDepth + 0.6f}, {0, -1.5f, 1.8f},
              Color::fromBytes(90, 94, 104));
    if (signboard) {
        auto* board = hq::block(*front, "tabela", {16, 2.2f, 0.3f}, {0, 0.85f, 1.6f}, Color::fromBytes(120, 120, 130));
        model->tabelaMesh = engine::Handle<GameObject>(&board->gameObject());
        // The board's near face is at 1.6 - 0.15 = 1.45, so text at 1.4 stands just in front of
        // it.
        GameObject* text = hq::label(*front, "signText", "", 0.95f, {0, 0.85f, 1.4f}, Color::white());
        text->getComponent<engine::WorldText>()->setWidth(15.2f);
        model->partyNameText = engine::Handle<engine::WorldText>(text->getComponent<engine::WorldText>());
        // This assigns the whole list, so it has to come before the flag is appended below, or the
        // flag would drop out and stay visible without a game.
        model->partyObjects = {model->tabelaMesh, engine::Handle<GameObject>(text)};
    }
    models::FlagLook look{.primary = CurrentGame::partyColor(), .secondary = CurrentGame::partyColor2(), .texture = nullptr,
                          .poleHeight = 4.5f, .clothWidth = 2.4f, .clothHeight = 1.6f};
    GameObject* flag = models::buildFlag(front, look);
    flag->transform().setLocalPosition({-hq::kHalfWidth + 1, -1.25f, -0.6f});
    model->partyObjects.emplace_back(flag);
    return model;
}

void MainMenuHQ::installBehindMainMenu() {
    // Nothing is built here; the function is stored, and the model is made when it is called with
    // the menu's world.
    MainMenu::backdropModel = [](GameObject& world) {
        // Low and far behind the flags, clear of the title and the buttons.
        MainMenuHQ* model = create(&world, false);
        model->transform().setLocalPosition({9.0f, 0, 22.0f});
        model->transform().setLocalScale({0.45f, 0.45f, 0.45f});
    };
}

void MainMenuHQ::start() { startRoutine(prepare()); }

engine::Routine MainMenuHQ::prepare() {
    // The cover is set to white before the wait, so it hides the model while the front is still
    // undressed.
    if (auto* image = fadeImage ? fadeImage->getComponent<engine::Image>() : nullptr) image->setColor(Color::white());
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    auto fadeOut = [this] {
        if (fadeImage) engine::Tweens::fade(*fadeImage, 0.0f, 1.0f);
    };
    if (CurrentGame::canContinueGame()) {
        if (tabelaMesh) {
            if (auto* board = tabelaMesh->getComponent<engine::MeshRenderer>()) board->material.color = CurrentGame::partyColor();
        }
        if (partyNameText) partyNameText->setText(Lang::text("SIGNBOARD_HEADQUARTERS", {toUpperTR(CurrentGame::partyName())}));
        // The front moves as one group, so roof, sign and flag reach the top of the saved building
        // together.
        if (frontTransfom) frontTransfom->transform().setLocalPosition(hq::facadePosition(CurrentGame::HQ()["floors"].count()));
        fadeOut();
        engine::Log::info("CustomTextureGenerator done: ");
    } else {
        fadeOut();
        // Without a game, create built kModelFloors floors, so the front takes a fixed place and
        // no saved floor count is asked for.
        if (frontTransfom) frontTransfom->transform().setLocalPosition({0, 17.75f, 1.191567f});
        // Hides the flag and, if it was made, the sign. The roof isn't in this list and stays.
        for (auto& object : partyObjects) {
            if (object) object->setActive(false);
        }
    }
    // 160 degrees in 100 seconds with linear easing is a steady 1.6 degrees a second.
    engine::Tweens::localRotate(gameObject(), {0, kTurnDegrees, 0}, kTurnSeconds).setEase(engine::Ease::Linear);
}

}  // namespace vorn
