/*
 * Runs one board meeting from the opening camera flight to the settled result. The opening leads
 * through dialogs to the start of play, which launches the routine that makes waiting members
 * stand, while each frame counts the clock down and turns taps into gavel blows. The clock
 * reaching zero ends play, flies the camera to the result and settles the score once. The score
 * has no field of its own: it lives in the health gauge's fill. Callbacks that may outlast the
 * board or its members hold handles and check them before use.
 */
#include "minigames/board/board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "core/scene_transition.h"
#include "election/politics/politics_dialog.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "minigames/board/board_models.h"
#include "party/avatar/leader.h"
#include "party/menu/settings_dialog.h"
#include "state/board_request.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;
constexpr float kCameraDelay = 0.3f;
constexpr float kCameraFlight = 3.0f;
constexpr float kResultFlight = 5.0f;

// A board day is known by its period and the days left after it passed.
struct BoardDay {
    int period = 0;
    int daysLeft = 0;
    bool operator==(const BoardDay&) const = default;
};

BoardDay today() { return {Calendar::electionPeriod(), Calendar::daysLeft()}; }

// The board whose video retry was granted: its reload is the same meeting and passes no day.
std::optional<BoardDay>& retryOf() {
    static std::optional<BoardDay> day;
    return day;
}

// Registered during static initialisation, so a reset also drops the retry token, which lives
// outside any board and would otherwise survive it.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Board", [] {
    Board::instance = {};
    retryOf().reset();
});

MessageDialog* showWithLogo(const char* message, const char* title, MessageDialog::ResultAction then) {
    MessageDialog* dialog = MessageDialog::show(message, std::move(then));
    if (!dialog) return nullptr;
    dialog->setTitle(title);
    if (CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
    return dialog;
}

bool pointerOverUi() {
    // One finger resting on the interface is enough to block the tap, even when another finger
    // made it.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (engine::EventSystem::isPointerOverGameObject(touch.fingerId)) return true;
    }
    return engine::EventSystem::isPointerOverGameObject(-1);
}

}  // namespace

void Board::awake() { instance = this; }

void Board::onDestroy() {
    // Clears the shared handle only while it still names this board, so a late destruction can't
    // wipe out a newer board that has already registered itself.
    if (instance.get() == this) instance = {};
}

void Board::start() {
    forPolitics_ = BoardRequest::forPolitics;
    // The request is used up here; left set, the next ordinary board day would open as a political
    // meeting.
    BoardRequest::forPolitics = false;
    if (forPolitics_) selectedLevel = 0;
    if (engine::GameObject* pause = pauseButton.get()) pause->setActive(CurrentGame::hasPolitics());
    if (engine::GameObject* panel = finishPanel.get()) panel->setActive(true);
    // Must be loaded before the clock is set, because setShowTime divides by the level's time to
    // fill the gauge.
    levelData = ContentsData::board()["levels"][selectedLevel];
    setShowTime(levelData["time"].n());
    setHealth(0.0f);
    if (engine::GameObject* chair = leaderNode.get()) {
        Leader* leader = Leader::spawn(chair);
        // Hidden until both the avatar and its animator have arrived, so the leader is not seen
        // before his meeting animation is in place.
        leader->showRenderers(false);
        engine::Handle<Leader> spawned(leader);
        leader->onAvatarReady([spawned] {
            if (Leader* ready = spawned.get()) {
                ready->setAnimator("Animators/mitingLeader", [spawned] {
                    if (Leader* shown = spawned.get()) shown->showRenderers(true);
                });
            }
        });
    }
    startRoutine(opening());
}

void Board::seat(Muhalif& member, bool takesPart) {
    member.owner = this;
    members_.push_back(&member);
    if (takesPart) muhalifs.push_back(&member);
}

float Board::health() const {
    // The gauge is the only store of the score: a fill of 0.55 reads as 55, and without a gauge
    // the score is always 0.
    const engine::Image* gauge = hudHealth.get();
    return gauge ? gauge->fillAmount() * 100.0f : 0.0f;
}

void Board::setHealth(float value) {
    engine::Image* gauge = hudHealth.get();
    if (!gauge) return;
    // The clamp keeps the score within 0 to 100, so 95 plus 10 points stays at 100 and a loss
    // can't go below 0. The label then shows the clamped value rather than the one passed in.
    gauge->setFillAmount(std::clamp(value / 100.0f, 0.0f, 1.0f));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%%%.2f", static_cast<double>(health()));
    if (engine::Text* label = hudHealthText.get()) label->setText(shown);
}

void Board::setShowTime(float value) {
    mTime = value;
    const float left = std::max(value, 0.0f);
    const int minutes = static_cast<int>(left / 60.0f);
    // Each part is cut down, not rounded: 75.5 seconds gives 1 minute, 75 % 60 = 15 seconds and
    // 7550 % 100 = 50 hundredths, shown as "01:15:50".
    const int seconds = static_cast<int>(left) % 60;
    const int hundredths = static_cast<int>(left * 100.0f) % 100;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", minutes, seconds, hundredths);
    if (engine::Text* label = showTimeText.get()) label->setText(shown);
    const float total = levelData["time"].n();
    if (engine::Image* gauge = hudShowTime.get()) gauge->setFillAmount(total > 0.0f ? std::clamp(value / total, 0.0f, 1.0f) : 0.0f);
    // Setting the clock is also what ends the meeting, so any caller passing zero or less triggers
    // the whole ending.
    if (value <= 0.0f) gameEnd();
}

engine::Routine Board::opening() {
    // Play can't begin during this routine's waits: isGameEnd starts out true, so update leaves
    // the clock and taps alone until startPlay clears it.
    co_await engine::WaitSeconds{kCameraDelay};
    engine::Camera* camera = mainCamera.get();
    engine::GameObject* node = startCamNode.get();
    if (camera && node) {
        engine::Tweens::move(camera->gameObject(), node->transform().position(), kCameraFlight)
            .setEase(engine::Ease::InOutQuad);
        co_await engine::WaitSeconds{kCameraFlight};
    }
    engine::Handle<Board> self(this);
    // A party that already has politics goes straight to the choice and pays a day for the change;
    // a first choice gets a welcome message beforehand and costs none.
    if (forPolitics_ && CurrentGame::hasPolitics()) {
        PoliticsDialog::show([self](bool finished) {
            if (Board* board = self.get()) board->afterPolitics(finished, true);
        });
    } else if (forPolitics_) {
        showWithLogo("WELLCOME_TO_YOUR_PARTY_INFO", "WELLCOME_TO_YOUR_PARTY_TITLE", [self] {
            PoliticsDialog::show([self](bool finished) {
                if (Board* board = self.get()) board->afterPolitics(finished, false);
            });
        });
    } else {
        showWithLogo("START_BOARD_INFO", "START_BOARD_TITLE", [self] {
            Board* board = self.get();
            if (!board) return;
            board->passDayOfThisBoard();
            board->startPlay();
        });
    }
}

void Board::afterPolitics(bool finished, bool change) {
    if (!finished) {
        SceneTransition::load(SceneNames::kHQ);
        return;
    }
    engine::Handle<Board> self(this);
    MessageDialog::show("CHANGE_POLITICS_START_BOARD", [self, change] {
        Board* board = self.get();
        if (!board) return;
        // A first choice costs no day.
        if (change) board->passDayOfThisBoard();
        board->startPlay();
    });
}

void Board::passDayOfThisBoard() {
    // Only the retry of this very board goes without a day: a token left cleared by another
    // action's retry must not keep the board day from passing (the hubs would load it again).
    const bool retry = retryOf() == today();
    // Cleared after the comparison and whatever its outcome, so one granted retry spares at most
    // one day.
    retryOf().reset();
    if (retry) return;
    if (!forPolitics_) Map::canMiniGameRevive = true;
    Calendar::passDay();
    Calendar::setShowSummaryFlag(true);
}

void Board::startPlay() {
    if (Leader* leader = Leader::current.get()) {
        if (engine::Animator* animator = leader->animator()) animator->setTrigger("yell");
    }
    if (engine::GameObject* panel = finishPanel.get()) panel->setActive(false);
    // From here update runs the clock and accepts taps, and addPoints counts.
    isGameEnd = false;
    muhalifActionsRoutine = startRoutine(muhalifActions());
}

engine::Routine Board::muhalifActions() {
    while (true) {
        co_await engine::WaitSeconds{engine::Random::range(levelData["waitMin"].n(), levelData["waitMax"].n())};
        // With nobody waiting, the loop goes back to another random wait instead of ending, as
        // members can return through addMuhalif.
        if (muhalifs.empty() || isGameEnd) continue;
        const int index = engine::Random::rangeExclusive(0, static_cast<int>(muhalifs.size()));
        engine::Handle<Muhalif> chosen = muhalifs[index];
        // Taken off the list before standing, so the same member can't be drawn again until
        // addMuhalif puts him back.
        muhalifs.erase(muhalifs.begin() + index);
        if (Muhalif* member = chosen.get()) member->stand();
    }
}

void Board::addPoints(float points) {
    if (isGameEnd) return;
    setHealth(health() + points);
}

void Board::addMuhalif(Muhalif& member) {
    // A duplicate entry would double a member's chance of being drawn and let him be told to stand
    // again while already up.
    for (const auto& waiting : muhalifs) {
        if (waiting.get() == &member) return;
    }
    muhalifs.push_back(&member);
}

void Board::update() {
    if (isGameEnd) return;
    if (mTime > 0.0f) setShowTime(mTime - engine::Time::deltaTime());
    // Tested again because setShowTime may just have ended the meeting, and a tap in that same
    // frame must not count.
    if (!isGameEnd) tap();
}

void Board::tap() {
    const engine::Pointer pointer = engine::Input::primaryPointer();
    if (!pointer.down || pointerOverUi()) return;
    engine::Camera* camera = mainCamera.get();
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(pointer.position);
    auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayRange, groundLayerMask);
    // The ray may strike other objects in the mask, so both the object's name and its component
    // must fit before the gavel falls.
    if (!hit || !hit->gameObject || hit->gameObject->name() != Muhalif::kName) return;
    if (Muhalif* member = hit->gameObject->getComponent<Muhalif>()) hammer(*member);
}

void Board::hammer(Muhalif& member) {
    if (!member.canBeHammered()) return;
    // Called before the swing rather than on impact, so that the member is already marked when a
    // second tap arrives during the 0.4 seconds the gavel needs to land.
    member.preSit();
    engine::GameObject* gavel = BoardModels::buildGavel(member.gameObject());
    engine::Handle<engine::GameObject> gavelHandle(gavel);
    engine::Handle<Muhalif> target(&member);
    engine::Tweens::localMoveX(*gavel, 0.0f, 0.3f);
    engine::Tweens::localRotate(*gavel, {0, 180, 0}, 0.3f)
        .setDelay(0.1f)
        .setEase(engine::Ease::InQuad)
        .onComplete([gavelHandle, target] {
            Muhalif* hit = target.get();
            engine::GameObject* swung = gavelHandle.get();
            if (!hit || !swung) return;
            engine::Handle<engine::GameObject> smash(BoardModels::buildSmash(hit->gameObject()));
            engine::Tweens::scale(*smash, 1.0f, 0.2f).setEase(engine::Ease::OutBack);
            hit->sit();
            engine::Tweens::localRotate(*swung, {0, 180, -90}, 0.3f).setDelay(0.2f);
            // The return ends 0.25 + 0.3 = 0.55 seconds after impact, later than the rotation's
            // 0.2 + 0.3 = 0.5, so the gavel and the smash are destroyed only once both movements
            // are done.
            engine::Tweens::localMoveX(*swung, BoardModels::kGavelSide, 0.3f).setDelay(0.25f).onComplete([gavelHandle, smash] {
                if (engine::GameObject* object = gavelHandle.get()) object->destroy();
                if (engine::GameObject* object = smash.get()) object->destroy();
            });
        });
}

void Board::gameEnd() {
    // A clock at or below zero reports the end each time it is set, so only the first report may
    // start the ending.
    if (ended_) return;
    ended_ = true;
    stopRoutine(muhalifActionsRoutine);
    // Set before the result flight, so addPoints can't change the score in the 5 seconds until it
    // is settled.
    isGameEnd = true;
    for (const auto& waiting : muhalifs) {
        if (Muhalif* member = waiting.get()) member->sit();
    }
    if (engine::GameObject* panel = finishPanel.get()) panel->setActive(true);
    engine::Camera* camera = mainCamera.get();
    engine::GameObject* node = resultCamNode.get();
    // With no camera or result node there is no tween to call settle on completion, so the result
    // is settled at once.
    if (!camera || !node) {
        settle();
        return;
    }
    engine::Handle<Board> self(this);
    engine::Tweens::rotate(camera->gameObject(), node->transform().localEulerAngles(), kResultFlight);
    engine::Tweens::move(camera->gameObject(), node->transform().position(), kResultFlight)
        .setEase(engine::Ease::InOutQuad)
        .onComplete([self] {
            if (Board* board = self.get()) board->settle();
        });
}

void Board::settle() {
    // The result is settled once, however often the end is reported.
    if (settled_) return;
    settled_ = true;
    const float s = health();
    if (!forPolitics_) {
        // When the callback runs, it records the current day, which passDayOfThisBoard compares
        // with when the board is loaded again.
        EventFinish::played(CampaignEvent::Board, s, selectedLevel, [] { retryOf() = today(); });
        return;
    }
    // Exactly 50 passes. The choices are committed only when the player closes the message, just
    // before the scene changes.
    if (s >= kPassingScore) {
        MessageDialog::show("CHANGE_POLITICS_SUCCESS_BOARD", [] {
            PoliticsDialog::commit();
            SceneTransition::load(SceneNames::kHQ);
        });
    } else if (CurrentGame::hasPolitics()) {
        // Drops the pending choices, so the party keeps the politics it already had.
        PoliticsDialog::uncommittedPolitics = JsonNode();
        MessageDialog::show("CHANGE_POLITICS_FAILED_BOARD", [] { SceneTransition::load(SceneNames::kHQ); });
    } else {
        // The first choice must be won: the meeting is held again.
        MessageDialog::show("FIRST_POLITICS_FAILED_RETRY_BOARD", [] {
            // Raised again because start cleared it; without it the repeated meeting would load as
            // an ordinary board day.
            BoardRequest::forPolitics = true;
            SceneTransition::load(SceneNames::kBoard);
        });
    }
}

void Board::onPauseClick() { SettingsDialog::show(SceneNames::kHQ); }

}  // namespace vorn
