/*
 * Runs a series of penalty kicks from the intro to the reported score. begin() waits for the
 * rules, then setUp() reads the level and leads to prepareShoot(). A press on the goal freezes the
 * swinging aim and loads the power, the release starts the kick, and kicked() sends off the ball
 * and the keeper. While gameState is 1, fixedUpdate() counts waitTime down; ballInGoal() may score
 * in that time, otherwise the kick is judged a miss. At the end of the count the next kick is
 * prepared or finish() reports the result.
 */
#include "minigames/penalty/penalty.h"

#include <cmath>
#include <numbers>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_factory.h"
#include "minigames/penalty/penalty_leader_anim.h"
#include "party/avatar/leader.h"
#include "party/menu/settings_dialog.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

engine::Handle<Penalty> Penalty::instance;

namespace {

const bool kReset = engine::ResetRegistry::add("Penalty", [] { Penalty::instance = {}; });

constexpr float kMarkerY = -75;
constexpr float kPowerSeconds = 2;
constexpr float kPowerWidth = 40;
constexpr float kArrowYaw = 30;
constexpr float kArrowPitch = 40;
constexpr engine::Vector3 kReplayPosition{-2.2f, 2.8f, -15.5f};
constexpr engine::Vector3 kReplayAngles{25.98f, 159.9f, 0};

// Where each of the keeper's five moves takes him, and how far he leans (about z).
struct Dive {
    engine::Vector3 to;
    float lean;
};
// Indexed by the KeeperMove number, so the order must match that enum. A positive lean goes with a
// move toward negative x.
constexpr Dive kDives[] = {
    {{0, 0.55f, 0}, 0}, {{-1.0f, 0.3f, 0}, 30}, {{-1.6f, 0.4f, 0}, 80}, {{1.0f, 0.3f, 0}, -30}, {{1.6f, 0.4f, 0}, -80}};

void play(const engine::Handle<VornAudioSource>& sound) {
    if (sound) sound->play();
}

}  // namespace

void Penalty::awake() { instance = this; }

void Penalty::onDestroy() {
    // Only the current holder clears the handle, so a late destroy can't wipe out a newer Penalty.
    if (instance.get() == this) instance = {};
}

void Penalty::start() { startRoutine(begin()); }

engine::Routine Penalty::begin() {
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    setUp();
    // Set last: until then both pointer handlers ignore the goal.
    ready_ = true;
}

engine::Animator* Penalty::leaderAnimator() const {
    return Leader::current ? Leader::current->animator() : nullptr;
}

float Penalty::markerX() const {
    return directionRect ? engine::UiFactory::rect(*directionRect).anchoredPosition().x : 0.0f;
}

float Penalty::powerHeight() const {
    return speedRect ? engine::UiFactory::rect(*speedRect).sizeDelta().y : 0.0f;
}

void Penalty::setUp() {
    engine::Physics::setGravity({0, -9.81f, 0});
    levelJson = PenaltyLevel::fromContent(selectedLevel);
    // The series is as long as the level says; the score row shows one slot per kick.
    while (static_cast<int>(scoreBalls.size()) > levelJson.kicks) {
        if (scoreBalls.back()) scoreBalls.back()->setActive(false);
        scoreBalls.pop_back();
    }
    if (Map::selectedCity.empty()) Map::selectedCity = CurrentGame::city();
    const std::string city = Map::selectedCity;
    for (const auto& text : cityTexts) {
        if (text) text->setText(city);
    }
    spawnLeader();
    if (shooterPanel) shooterPanel->setActive(false);
    if (!startCamera) {
        prepareShoot();
        return;
    }
    engine::Handle<Penalty> self(this);
    engine::Tweens::moveZ(startCamera->gameObject(), -0.7f, 3.0f).setEase(engine::Ease::InOutQuad).onComplete([self, city] {
        MessageDialog* dialog = MessageDialog::show("START_PENALTY_MESSAGE", [self] {
            if (self) self->prepareShoot();
        }, {FormatArg(city)});
        if (!dialog) return;
        dialog->setTitle("PENALTY");
        if (CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
    });
}

// Waits first for the avatar and then for its animator, keeping the figure hidden until both are
// there. Each callback checks the handle again because the leader may be gone by then.
void Penalty::spawnLeader() {
    if (!leaderRoot) return;
    Leader* leader = Leader::spawn(leaderRoot.get());
    leader->showRenderers(false);
    engine::Handle<Leader> handle(leader);
    leader->onAvatarReady([handle] {
        if (!handle) return;
        handle->setAnimator("Animators/PenaltyLeader", [handle] {
            if (!handle) return;
            engine::Animator* animator = handle->animator();
            if (animator) {
                animator->setApplyRootMotion(true);
                if (!animator->getComponent<PenaltyLeaderAnim>()) animator->gameObject().addComponent<PenaltyLeaderAnim>();
            }
            handle->showRenderers(true);
        });
    });
}

// Puts the scene back for one kick, the first as well as each later one. The result flags must be
// cleared here, or the last verdict would keep the next kick from being judged.
void Penalty::prepareShoot() {
    if (startCamera) startCamera->gameObject().setActive(false);
    play(wistleSound);
    isGoal = false;
    setGoalResult = false;
    ballReachedGoal_ = false;
    canShoot = true;
    // Root motion may have carried the leader off his mark during the last kick.
    if (engine::Animator* animator = leaderAnimator()) animator->transform().setLocalPosition({0, 0, 0});
    if (keeperNode) {
        for (engine::GameObject* keeper : keeperNode->children()) {
            engine::Tweens::kill(*keeper);
            keeper->transform().setLocalPosition({0, 0, 0});
            keeper->transform().setLocalEulerAngles({0, 0, 0});
        }
    }
    if (shooterPanel) shooterPanel->setActive(true);
    if (directionRect) {
        engine::UiFactory::rect(*directionRect).setAnchoredPosition({-directionMaxPosX, kMarkerY});
        engine::Handle<Penalty> self(this);
        // Swings between the two ends without stopping, each way taking levelJson.direction. A
        // press kills this tween, so each kick needs a new one.
        directionTween = engine::Tweens::anchoredMoveX(*directionRect, directionMaxPosX, levelJson.direction)
                             .setEase(engine::Ease::InOutCubic)
                             .setLoops(-1, engine::LoopType::Yoyo)
                             .onStep([self] {
                                 if (!self || !self->arrowPivot) return;
                                 const float yaw = self->markerX() / self->directionMaxPosX * kArrowYaw;
                                 self->arrowPivot->transform().setLocalEulerAngles({0, yaw, 0});
                             });
    }
    if (engine::Animator* animator = leaderAnimator()) animator->setTrigger("idle");
    if (keeperAnim) keeperAnim->setTrigger("startGame");
    if (arrowPivot) {
        // Stops the shrinking begun at the last release, which could otherwise undo the full scale
        // set here.
        engine::Tweens::kill(*arrowPivot);
        arrowPivot->transform().setLocalScale({1, 1, 1});
    }
}

// Fixes the aim and begins loading the power. The killed direction tween also serves as the sign
// by which onGoalPointerUp() knows that a press came first.
void Penalty::onGoalPointerDown() {
    if (!canShoot || !ready_ || !shooterPanel || !shooterPanel->activeSelf()) return;
    directionTween.kill();
    shootAngle = markerX() / directionMaxPosX * PenaltyRules::kMaxAimDegrees;
    if (!speedRect) return;
    engine::UiFactory::rect(*speedRect).setSizeDelta({kPowerWidth, 0});
    if (powerImage) powerImage->setFillAmount(0);
    engine::Handle<Penalty> self(this);
    powerTween_ = engine::Tweens::size(*speedRect, {kPowerWidth, speedMaxPosY}, kPowerSeconds).onStep([self] {
        if (!self) return;
        // The bar's height is the measure of power. At half of speedMaxPosY the arrow tilts 20
        // degrees, the marker stands at 125 - 75 = 50 and the fill is 0.5.
        const float share = self->powerHeight() / self->speedMaxPosY;
        if (self->arrowPivot) {
            const float yaw = self->markerX() / self->directionMaxPosX * kArrowYaw;
            self->arrowPivot->transform().setLocalEulerAngles({-share * kArrowPitch, yaw, 0});
        }
        if (self->directionRect) {
            auto& marker = engine::UiFactory::rect(*self->directionRect);
            marker.setAnchoredPosition({marker.anchoredPosition().x, share * 250.0f + kMarkerY});
        }
        if (self->powerImage) self->powerImage->setFillAmount(share);
    });
}

void Penalty::onGoalPointerUp() {
    if (!canShoot || !ready_ || !shooterPanel || !shooterPanel->activeSelf()) return;
    // A release with no press on the goal before it (the press began elsewhere) does not kick.
    if (directionTween.isActive()) return;
    canShoot = false;
    if (shootHint) shootHint->destroy();
    // Stopped first, so the height read next is the one at the moment of release.
    powerTween_.kill();
    shootAngleY = powerHeight() / speedMaxPosY * PenaltyRules::kMaxLift;
    if (engine::Animator* animator = leaderAnimator()) {
        animator->setTrigger("kick");
    } else {
        kicked();
    }
    if (arrowPivot) engine::Tweens::scale(*arrowPivot, 0.0f, 0.2f).setEase(engine::Ease::InBack);
}

// The ball goes first, because the keeper's matching move is read from its velocity. The guard
// drops a second call while the ball is in flight.
void Penalty::kicked() {
    if (gameState == 1) return;
    play(kickSound);
    shoot(PenaltyRules::kShotSpeed, -shootAngle, shootAngleY);
    const engine::Vector3 direction = ballRigid ? ballRigid->velocity().normalized() : engine::Vector3{};
    const KeeperMove matching = PenaltyRules::matchingMove(direction.x);
    const float r = engine::Random::range(0.0f, 100.0f);
    // keeperRatio works as a percentage. At 30, a draw of 45 gives a random move and a draw of 20
    // the matching one. The random move can match too, so with even draws he picks it about 30 +
    // 70 / 5 = 44 times in 100.
    keeperAction(levelJson.keeperRatio < r ? -1 : static_cast<int>(matching));
}

// angle is in degrees with 0 straight along negative z, while angleY is taken directly as the
// upward speed. An angle of 30 becomes a = -60 degrees, giving x = 0.5 * speed and z = -0.87 *
// speed. kicked() passes the aim negated, so a positive aim sends the ball toward negative x.
void Penalty::shoot(float speed, float angle, float angleY) {
    const float a = (angle - 90.0f) * std::numbers::pi_v<float> / 180.0f;
    if (ballRigid) {
        ballRigid->wakeUp();
        ballRigid->setVelocity({std::cos(a) * speed, angleY, std::sin(a) * speed});
        ballRigid->addTorque({0, 100, 0});
    }
    gameState = 1;
    waitTime = kFlightSeconds;
}

// An id of -1 asks for one of the five moves at random. winState returns to 0 so the last outcome
// doesn't linger until goalResult() sets a new one.
void Penalty::keeperAction(int id) {
    const int drawn = engine::Random::rangeInclusive(0, 4);
    const int move = id == -1 ? drawn : id;
    lastKeeperMove_ = move;
    if (keeperAnim) {
        keeperAnim->setTrigger(PenaltyRules::trigger(static_cast<KeeperMove>(move)));
        keeperAnim->setInteger("winState", 0);
        keeperAnim->setBool("backWalk", false);
    }
    diveKeeper(move);
}

void Penalty::diveKeeper(int move) {
    if (!keeperNode || move < 0 || move > 4) return;
    const Dive& dive = kDives[move];
    for (engine::GameObject* keeper : keeperNode->children()) {
        engine::Tweens::localMove(*keeper, dive.to, 0.45f).setEase(engine::Ease::OutQuad);
        engine::Tweens::localRotate(*keeper, {0, 0, dive.lean}, 0.45f);
    }
}

void Penalty::ballInGoal() {
    if (gameState != 1) return;
    ballReachedGoal_ = true;
    // The net gives: the ball drops in it instead of springing back out.
    if (ballRigid) ballRigid->setVelocity(ballRigid->velocity() * 0.3f);
    // A ball that rolls in after the kick was judged a miss stays a miss.
    if (isGoal || setGoalResult) return;
    goalResult(true);
}

// Records the verdict; setGoalResult then keeps ballInGoal() and fixedUpdate() from judging the
// same kick again. The sign of winState gives the keeper's animator the outcome: -1 to -3 after a
// goal, 1 to 3 after a miss.
void Penalty::goalResult(bool result) {
    setGoalResult = true;
    engine::Animator* animator = leaderAnimator();
    if (result) {
        isGoal = true;
        ++totalScore;
        if (animator) animator->setTrigger("win");
        if (keeperAnim) keeperAnim->setInteger("winState", -engine::Random::rangeInclusive(1, 3));
        placeMarker(currentShotNo, true);
        play(winSound);
    } else {
        if (animator) animator->setTrigger("lost");
        if (keeperAnim) keeperAnim->setInteger("winState", engine::Random::rangeInclusive(1, 3));
        placeMarker(currentShotNo, false);
        play(missedSound);
    }
}

void Penalty::placeMarker(int slot, bool goal) {
    if (slot < 0 || slot >= kicks() || !scoreBalls[static_cast<size_t>(slot)]) return;
    engine::GameObject& place = *scoreBalls[static_cast<size_t>(slot)];
    engine::GameObject* marker = engine::UiFactory::image(place, goal ? "goalMarker" : "missMarker",
                                                          goal ? Theme::ok : Theme::danger, Theme::circle());
    engine::UiFactory::rect(*marker).stretchToParent();
    marker->getComponent<engine::Image>()->raycastTarget = false;
    marker->transform().setLocalScale({0, 0, 0});
    engine::Tweens::scale(*marker, 1.0f, 0.3f).setEase(engine::Ease::OutBack);
}

void Penalty::fixedUpdate() {
    if (gameState != 1) return;
    waitTime -= engine::Time::fixedDeltaTime();
    if (waitTime >= 0) {
        // The camera's active flag makes this run once per kick; prepareShoot() switches it off
        // again.
        if (waitTime < kReplayAt && startCamera && !startCamera->gameObject().activeSelf()) {
            engine::GameObject& replay = startCamera->gameObject();
            replay.setActive(true);
            replay.transform().setPosition(kReplayPosition);
            replay.transform().setEulerAngles(kReplayAngles);
            engine::Tweens::moveY(replay, 2.5f, 3.0f);
        }
        if (waitTime < kJudgedAt && !setGoalResult && !isGoal) goalResult(false);
        return;
    }
    // Slots count from 0: in a series of five, 0 to 3 lead to another kick and 4 ends it.
    if (currentShotNo < kicks() - 1) {
        if (ballRigid) {
            ballRigid->teleport({0, 0, 0}, engine::Quaternion::identity());
            ballRigid->setVelocity({0, 0, 0});
            ballRigid->setAngularVelocity({0, 0, 0});
            // Asleep, the ball lies still until shoot() wakes it.
            ballRigid->sleep();
        }
        if (speedRect) engine::UiFactory::rect(*speedRect).setSizeDelta({kPowerWidth, 0});
        if (powerImage) powerImage->setFillAmount(0);
        if (shooterPanel) shooterPanel->setActive(false);
        ++currentShotNo;
        prepareShoot();
        // Ends the flight, so that kicked() accepts the next shot.
        gameState = 0;
        return;
    }
    if (shooterPanel) shooterPanel->setActive(false);
    gameState = 0;
    finish();
}

// The guard lets the series be reported only once.
void Penalty::finish() {
    if (finished_) return;
    finished_ = true;
    EventFinish::played(CampaignEvent::Penalty, PenaltyRules::share(totalScore, kicks()), selectedLevel);
}

void Penalty::onPauseClick() { SettingsDialog::show(SceneNames::kMap); }

}  // namespace vorn
