/*
 * Assembles the board scene and connects its pieces. build() sets up the camera and screen frame,
 * has BoardModels make the hall, then creates the Board component and fills in its camera, nodes
 * and tap mask. The 48 members are built next and handed to Board::seat(), and the gauges, pause
 * button and hint panel come last. Board is the shared hub: members and interface are tied to it,
 * so it has to exist before either is made.
 */
#include "minigames/board/board_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_factory.h"
#include "minigames/board/board.h"
#include "minigames/board/board_models.h"
#include "party/menu/settings_dialog.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

// The meeting is watched from behind the chair, over the leader's shoulder.
constexpr Vector3 kHallCentre{BoardModels::kCentreX, 0.6f, -0.8f};
// Together with kHallCentre this fixes the line of sight; moving either one also moves the point
// the flight starts from.
constexpr Vector3 kStartCamera{BoardModels::kCentreX, 7.0f, -13.0f};
// The flight starts farther back on the same line, so the view only closes in.
constexpr float kApproach = 1.7f;
// Between the front row and the dais. The yaw of 180 turns the view to -z, on to the chair at z
// -7.3.
constexpr Vector3 kResultCamera{BoardModels::kCentreX, 2.6f, -3.4f};
constexpr Vector3 kResultAngles{12.0f, 180.0f, 0.0f};
constexpr Vector3 kChair{BoardModels::kCentreX, 0.5f, -7.3f};

constexpr Vector2 kGaugeSize{520, 44};
constexpr float kFillInset = 8;
// The gauges are 520 wide and centred at -300 and 300, so they cover -560 to -40 and 40 to 560,
// inside the panel's 620 to each side.
constexpr Vector2 kHudSize{1240, 130};

// Made without a parent, so the local position and angles given here are also the world ones that
// a camera flight needs.
GameObject* node(const char* name, Vector3 at, Vector3 angles = {}) {
    GameObject* object = GameObject::create(name);
    object->transform().setLocalPosition(at);
    object->transform().setLocalEulerAngles(angles);
    return object;
}

// A labelled gauge: the caption above, the bar with its value written over it.
engine::Image* gauge(GameObject& hud, const char* name, const char* captionKey, float x, engine::Color fill,
                     engine::Text*& value) {
    // The fill image is returned and the text over the bar comes back through value, since the
    // caller keeps both. The caption's key also serves as its object's name.
    GameObject* root = UiFactory::node(hud, name);
    UiFactory::rect(*root).place({0.5f, 0.5f}, {kGaugeSize.x, 100}, {x, 0});
    GameObject* caption = UiFactory::text(*root, captionKey, Lang::text(captionKey), Theme::FontSize::small, Theme::lightText);
    UiFactory::rect(*caption).place({0.5f, 1.0f}, {kGaugeSize.x, 44}, {0, -18});
    GameObject* track = UiFactory::image(*root, "track", Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0.5f, 0.0f}, kGaugeSize, {0, 28});
    // A plain fill inset from the track: a rounded picture cut by the fill would stretch its
    // corners along the bar and poke past the track's round ends.
    GameObject* bar = UiFactory::image(*track, "fill", fill);
    auto& fillRect = UiFactory::rect(*bar);
    fillRect.stretchToParent();
    // The inset leaves 504 by 28 of the 520 by 44 track for the fill.
    fillRect.setOffsetMin({kFillInset, kFillInset});
    fillRect.setOffsetMax({-kFillInset, -kFillInset});
    auto* image = bar->getComponent<engine::Image>();
    // As a filled image the bar is cut off by its fill amount and its rectangle keeps its size.
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    GameObject* label = UiFactory::text(*track, "value", "", Theme::FontSize::small, Theme::text);
    UiFactory::rect(*label).stretchToParent();
    value = label->getComponent<engine::Text>();
    // The list mixes images and texts, so both kinds are looked up on each object. Left as ray
    // targets, they could catch taps meant for the members behind them.
    for (GameObject* passive : {caption, track, bar, label}) {
        if (auto* graphic = passive->getComponent<engine::Image>()) graphic->raycastTarget = false;
        if (auto* text = passive->getComponent<engine::Text>()) text->raycastTarget = false;
    }
    return image;
}

void buildHud(Board& board, GameObject& ui) {
    GameObject* hud = UiFactory::image(ui, "hud", Theme::infoPanel, Theme::roundedRect());
    // Half the panel's height, 65, plus the margin keeps its upper edge one margin below the top
    // of the screen.
    UiFactory::rect(*hud).place({0.5f, 1.0f}, kHudSize, {0, -kHudSize.y / 2 - Theme::Spacing::screenMargin});
    hud->getComponent<engine::Image>()->raycastTarget = false;
    engine::Text* score = nullptr;
    engine::Text* time = nullptr;
    board.hudHealth = gauge(*hud, "hudHealth", "BOARD_SCORE", -300, Theme::ok, score);
    board.hudHealthText = score;
    board.hudShowTime = gauge(*hud, "hudShowTime", "BOARD_TIME", 300, Theme::highlight, time);
    board.showTimeText = time;

    GameObject* pause = SettingsDialog::createButton(ui, engine::bindMethod(board, &Board::onPauseClick));
    board.pauseButton = pause;

    GameObject* panel = UiFactory::image(ui, "finishPanel", Theme::infoPanel, Theme::roundedRect());
    // Here 60 is half the panel's height, so its lower edge sits two margins above the bottom.
    UiFactory::rect(*panel).place({0.5f, 0.0f}, {1300, 120}, {0, 60 + Theme::Spacing::screenMargin * 2});
    panel->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* hint = UiFactory::text(*panel, "BOARD_HINT", Lang::text("BOARD_HINT"), Theme::FontSize::body, Theme::lightText);
    UiFactory::rect(*hint).place({0.5f, 0.5f}, {1240, 110});
    hint->getComponent<engine::Text>()->raycastTarget = false;
    board.finishPanel = panel;
}

}  // namespace

// The scene name is tied to build() here, so this has to run before the scene is loaded by name.
void BoardScreen::registerScene() { engine::SceneRegistry::add(std::string(SceneNames::kBoard), build); }

void BoardScreen::build() {
    ScreenOptions options;
    // The line from the hall's centre to the start camera, stretched 1.7 times: y becomes 0.6 +
    // 6.4 * 1.7 = 11.48 and z becomes -0.8 - 12.2 * 1.7 = -21.54.
    const Vector3 approach = kHallCentre + (kStartCamera - kHallCentre) * kApproach;
    options.camera = ScreenCamera{approach, kHallCentre, 50, BoardModels::kHallShade};
    ScreenParts frame = ScreenFrame::build(options);

    GameObject* root = GameObject::create("BoardHall");
    GameObject* hall = GameObject::create("muhalifRoot", root);
    BoardModels::buildHall(*root, *hall);

    GameObject* controller = GameObject::create("Board");
    auto* board = controller->addComponent<Board>();
    board->mainCamera = frame.camera;
    board->muhalifRoot = hall;
    board->startCamNode = node("startCamNode", kStartCamera);
    board->resultCamNode = node("resultCamNode", kResultCamera, kResultAngles);
    board->leaderNode = node("leaderNode", kChair);
    // A mask holds one bit per layer, so layer 8 becomes 256; the bare layer number would select
    // other layers.
    board->groundLayerMask = 1u << BoardModels::kGroundLayer;
    for (int row = 0; row < BoardModels::kRows; ++row) {
        for (int seat = 0; seat < BoardModels::kSeats; ++seat) {
            GameObject* member = BoardModels::buildMember(*hall, row, seat);
            // Added after buildMember() has put the animator and collider on the object, as both
            // are looked up below.
            auto* muhalif = member->addComponent<Muhalif>();
            muhalif->anim = member->getComponent<engine::Animator>();
            muhalif->boxCollider = member->getComponent<engine::BoxCollider>();
            // All members are handed over, but takesPart() is true for seats 4 to 7, so 16 of the
            // 48 join in.
            board->seat(*muhalif, BoardModels::takesPart(seat));
        }
    }
    buildHud(*board, *frame.ui);
}

}  // namespace vorn
