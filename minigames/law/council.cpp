/*
 * Runs the fight in which the player reads out a law, tap by tap, while deputies attack the
 * speaker from two sides. setUp() fills the benches and starts the camera; that flight leads
 * through the level choice and a message to onFightStart(), which sets the clock and the deputy
 * generator going. Clicks merely start an animation, and its events come back through
 * onFighterEvent() to decide what was hit. Enough taps or an empty clock lead to gameEnd().
 * isGameEnd is true both before and after the fight, so it holds back the clock and the strikes at
 * either end.
 */
#include "minigames/law/council.h"

#include <algorithm>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_factory.h"
#include "minigames/law/deputy.h"
#include "minigames/law/law_screen_parts.h"
#include "minigames/law/law_select_dialog.h"
#include "minigames/law/leader_fight_handler.h"
#include "party/avatar/leader.h"
#include "party/avatar/person.h"
#include "party/menu/settings_dialog.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"

namespace vorn {

engine::Handle<Council> Council::instance;

namespace {

// The handle is static and outlives a scene, so the registry is given a way to empty it.
const bool kReset = engine::ResetRegistry::add("Council", [] { Council::instance = {}; });

constexpr float kTurnSeconds = 0.2f;
constexpr float kLeftKickYaw = 100;
constexpr float kRightKickYaw = -60;

}  // namespace

void Council::awake() { instance = this; }

void Council::onDestroy() {
    // Another council may have registered itself by now, and its handle must stay.
    if (instance.get() == this) instance = {};
}

void Council::start() { startRoutine(begin()); }

engine::Routine Council::begin() {
    // A direct load before start-up has finished waits for the game.
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    setUp();
    // Set after setUp() has returned, so the level data is loaded by then; avatars may still be on
    // their way.
    ready_ = true;
}

void Council::setHealth(float value) {
    // A finished fight keeps its last time. This is also why setUp() has to clear the flag before
    // showing the first value.
    if (isGameEnd) return;
    mTime = value;
    if (hudHealthText) hudHealthText->setText(LawRules::clockLabel(value));
    // With 30 of 120 seconds left the bar is a quarter full. A total of zero gives an empty bar
    // instead of a division by zero.
    if (hudHealth) hudHealth->setFillAmount(totalTime > 0 ? std::clamp(value / totalTime, 0.0f, 1.0f) : 0.0f);
}

void Council::setUp() {
    if (waitPanel) waitPanel->setActive(true);
    if (finishPanel) finishPanel->setActive(true);
    deputySlotsCounter[0] = deputySlotsCounter[1] = 0;
    levelData = LawLevel::fromContent(selectedLevel);
    totalTime = levelData.time;
    // The clock shows the allowed time before the fight, though it stands still until then.
    isGameEnd = false;
    setHealth(levelData.time);
    // Closed again until onFightStart(), so the clock does not run during the introduction.
    isGameEnd = true;
    if (lawPromterPercentageText) lawPromterPercentageText->setText(LawRules::percentLabel(0, levelData.clickCount));
    spawnBenches();

    Leader* leader = ViceLeaderNode ? Leader::spawn(ViceLeaderNode.get()) : nullptr;
    if (lawPromterContainer) engine::UiFactory::rect(*lawPromterContainer).setAnchoredPosition({0, kPromterHidden});
    // The opening flight normally waits for the leader's avatar. Without a leader no callback
    // would come, so it starts at once.
    if (!leader) {
        startCameraTween();
        return;
    }
    leader->showRenderers(false);
    engine::Handle<Leader> handle(leader);
    engine::Handle<Council> self(this);
    leader->onAvatarReady([handle, self] {
        if (!handle || !self) return;
        handle->showRenderers(true);
        if (engine::Animator* animator = handle->animator()) animator->transform().setLocalEulerAngles({0, 0, 0});
        self->startCameraTween();
    });
}

void Council::spawnBenches() {
    for (const auto& node : ourDeputieNodes) {
        if (!node) continue;
        // Each place describes its occupant in the object's name, for example
        // {"id":"leader","animTrigger":"sit"}. A name that does not parse costs that one seat and
        // a warning.
        const JsonParseResult parsed = JsonNode::parse(node->name());
        if (!parsed) {
            engine::Log::warning("Law: a bench place without its JSON name: " + node->name());
            continue;
        }
        const JsonNode place = *parsed.document;
        const std::string id = place["id"].str();
        Leader* person = id == "leader" ? Leader::spawn(node.get()) : Person::spawn(id, node.get());
        if (id == "leader") engine::Log::info("leader: " + node->name());
        if (!person) continue;
        person->showRenderers(false);
        engine::Handle<Leader> handle(person);
        const std::string animatorName = place["animator"].str();
        const std::string trigger = place["animTrigger"].str();
        const std::string bone = place["pivotBone"].str();
        // Everything is captured by value, because this runs after the loop has moved on and its
        // locals are gone. The handle covers a person removed in the meantime.
        auto settle = [handle, trigger, bone, place] {
            if (!handle) return;
            if (!trigger.empty())
                if (engine::Animator* animator = handle->animator()) animator->setTrigger(trigger);
            if (bone.empty()) {
                handle->showRenderers(true);
            } else {
                handle->snapToBone(bone, 0.3f, true, place);
            }
        };
        person->onAvatarReady([handle, animatorName, settle] {
            if (!handle) return;
            if (animatorName.empty()) {
                settle();
                return;
            }
            // settle waits until the new controller is in place, so that the trigger reaches that
            // one and not the controller it replaces.
            handle->setAnimator(handle->getAnimationOverride(animatorName), settle);
        });
    }
}

void Council::flyTo(engine::GameObject* node, float seconds, std::function<void()> arrived) {
    // With no camera or no target the callback still runs, at once. The introduction and the
    // result both hang on it and would stall otherwise.
    if (!mainCamera || !node) {
        if (arrived) arrived();
        return;
    }
    engine::GameObject& camera = mainCamera->gameObject();
    engine::Tweens::rotate(camera, node->transform().eulerAngles(), seconds);
    auto move = engine::Tweens::move(camera, node->transform().position(), seconds).setEase(engine::Ease::InOutQuad);
    if (arrived) move.onComplete(std::move(arrived));
}

// The introduction is a chain in which each step starts the next: seven seconds to the leader, the
// choice of law, three seconds to the fight, then the message. Every link checks the handle, since
// the scene may be gone by the time it runs.
void Council::startCameraTween() {
    if (engine::GameObject* panel = waitPanel.get()) {
        engine::Handle<engine::GameObject> cover(panel);
        engine::Tweens::fade(*panel, 0.0f, 0.5f).onComplete([cover] {
            if (cover) cover->destroy();
        });
    }
    engine::Handle<Council> self(this);
    flyTo(leaderCamNode.get(), 7.0f, [self] {
        if (!self) return;
        // The speaker is swapped before the dialog opens, so the new avatar can load while the
        // player chooses.
        self->leaderToVice();
        LawSelectDialog::show([self] {
            if (!self) return;
            self->flyTo(self->startCamNode.get(), 3.0f, [self] {
                if (!self) return;
                MessageDialog* dialog = MessageDialog::show("START_COUNCIL", [self] {
                    if (self) self->onFightStart();
                });
                if (dialog && CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
            });
        });
    });
}

void Council::leaderToVice() {
    // The leader goes first, because the vice president takes the same node.
    Leader::destroy();
    if (!ViceLeaderNode) return;
    Leader* vice = Person::spawnVicePresident(ViceLeaderNode.get());
    // A game without a vice president yet (a direct load) sends a stand-in from the benches.
    if (!vice) vice = Person::spawn("vice_1", ViceLeaderNode.get());
    if (!vice) return;
    vice->showRenderers(false);
    engine::Handle<Leader> handle(vice);
    engine::Handle<Council> self(this);
    vice->onAvatarReady([handle, self] {
        if (!handle) return;
        handle->setAnimator("Animators/ViceLeaderFightAnim", [handle, self] {
            if (!handle || !self) return;
            engine::Animator* animator = handle->animator();
            if (!animator) return;
            // The handler goes on the animator's own object, and the check keeps a second one from
            // being added.
            if (!animator->getComponent<LeaderFightHandler>()) animator->gameObject().addComponent<LeaderFightHandler>();
            handle->showRenderers(true);
            self->leaderAnim = animator;
            // Needs leaderAnim, so it comes after the assignment.
            self->turnFighter(0);
        });
    });
}

void Council::onFightStart() {
    // A retry after a video plays the same day again.
    if (Map::canMiniGameRevive) {
        Calendar::passDay();
        Calendar::setShowSummaryFlag(true);
    }
    if (finishPanel) finishPanel->setActive(false);
    isGameEnd = false;
    generator_ = startRoutine(deputyGenerator());
    slidePromter(0, 0.3f);
    if (handImage) {
        auto& rect = engine::UiFactory::rect(*handImage);
        // The x is put back to 0 so that the endless swing runs between 0 and -250.
        rect.setAnchoredPosition({0, rect.anchoredPosition().y});
        handTween_ = engine::Tweens::anchoredMoveX(*handImage, -250, 0.1f).setLoops(-1, engine::LoopType::Yoyo);
    }
    // The hand appears after three seconds without a tap; each accepted tap sets the wait back to
    // three.
    handTimer = 3;
}

void Council::update() {
    // Ducking stops the clock as well as the blows.
    if (!isGameEnd && !isDuck) {
        setHealth(health() - engine::Time::deltaTime());
        if (health() <= 0) gameEnd(false);
    }
    handTimer -= engine::Time::deltaTime();
    if (handImage) handImage->setActive(!isGameEnd && handTimer < 0);
}

void Council::slidePromter(float y, float seconds) {
    if (!lawPromterContainer) return;
    // Two slides on the same container would pull it to different heights.
    engine::Tweens::kill(*lawPromterContainer);
    engine::Tweens::anchoredMoveY(*lawPromterContainer, y, seconds);
}

void Council::onLawPromterClick() {
    // Knocked away by a hit, the text cannot be read until it is back.
    if (isGameEnd || promterDown_) return;
    handTimer = 3;
    ++lawPromterCounter;
    if (lawPromterPercentageText) {
        lawPromterPercentageText->setText(LawRules::percentLabel(lawPromterCounter, levelData.clickCount));
    }
    // At a clickCount of 40 the fortieth tap wins. The text below still scrolls on for that last
    // tap.
    if (lawPromterCounter >= levelData.clickCount) gameEnd(true);
    if (!lawText) return;
    const int line = LawRules::pageLine(lawPromterCounter);
    engine::Tweens::kill(*lawText);
    if (line == 1) engine::UiFactory::rect(*lawText).setAnchoredPosition({0, 0});
    engine::Tweens::anchoredMoveY(*lawText, LawRules::kLineHeight * static_cast<float>(line), 0.1f);
}

engine::Routine Council::deputyGenerator() {
    while (true) {
        // The wait comes first, so the fight opens without a deputy. The loop has no end of its
        // own; gameEnd() stops it through generator_.
        co_await engine::WaitSeconds{engine::Random::range(levelData.waitMin, levelData.waitMax)};
        spawnDeputy();
    }
}

Deputy* Council::spawnDeputy() {
    const int side = engine::Random::rangeExclusive(0, 2);
    engine::GameObject* place = deputySpawnTransfoms[side].get();
    if (!place) return nullptr;
    Deputy* deputy = LawScreenParts::deputy(*place, side);
    deputy->side = side;
    deputy->init(deputySlotsCounter[side], levelData.deputyRunDuration);
    // Each side counts its own slots, so a deputy on the left does not shift the places on the
    // right.
    deputySlotsCounter[side] = LawRules::nextSlot(deputySlotsCounter[side]);
    deputies.emplace_back(deputy);
    return deputy;
}

void Council::removeFromDeputies(Deputy& deputy) {
    // Handles of deputies already destroyed are swept out in the same pass.
    std::erase_if(deputies, [&deputy](const engine::Handle<Deputy>& d) { return !d || d.get() == &deputy; });
}

bool Council::hasShortRangeDeputy(int side) const {
    return std::any_of(deputies.begin(), deputies.end(), [side](const engine::Handle<Deputy>& d) {
        return d && d->side == side && d->z() > kShortRange;
    });
}

void Council::turnFighter(float yaw) {
    if (!leaderAnim) return;
    engine::GameObject& fighter = leaderAnim->gameObject();
    // A turn in progress takes at most 0.2 seconds more, so waiting that long lets it finish
    // before this one starts.
    const float delay = leaderTurnTween_.isActive() ? kTurnSeconds : 0.0f;
    leaderTurnTween_ = engine::Tweens::localRotate(fighter, {0, yaw, 0}, kTurnSeconds).setDelay(delay);
}

void Council::onLeftClick() {
    // Normally the fighter must be back on his feet. After a strike that landed, isCombine lets
    // the next one start sooner.
    if (isGameEnd || !(canLeaderPunch || isCombine)) return;
    // A deputy close by on this side gets a punch; with none there, the fighter turns and kicks,
    // which is tested against its own range.
    if (hasShortRangeDeputy(0)) {
        if (leaderAnim) leaderAnim->setTrigger("left");
    } else {
        turnAndKick(0);
    }
    canLeaderPunch = false;
}

void Council::onRightClick() {
    if (isGameEnd || !(canLeaderPunch || isCombine)) return;
    if (hasShortRangeDeputy(1)) {
        if (leaderAnim) leaderAnim->setTrigger("right");
    } else {
        turnAndKick(1);
    }
    canLeaderPunch = false;
}

void Council::turnAndKick(int side) {
    // The kick's animation event does not say which side it was for, so the side is kept until the
    // event arrives.
    kickSide = side;
    if (leaderAnim) {
        leaderTurnTween_.kill();
        leaderTurnTween_ = engine::Tweens::localRotate(leaderAnim->gameObject(),
                                                       {0, side == 0 ? kLeftKickYaw : kRightKickYaw, 0}, kTurnSeconds);
        leaderAnim->setTrigger("kick");
    }
}

void Council::turnBack() {
    // A turn still running is left to finish.
    if (!leaderAnim || leaderTurnTween_.isActive()) return;
    leaderTurnTween_ = engine::Tweens::localRotate(leaderAnim->gameObject(), {0, 0, 0}, kTurnSeconds);
}

void Council::onDuckClick() {
    if (isGameEnd || !(canLeaderPunch || isCombine)) return;
    if (leaderAnim) leaderAnim->setTrigger("duck");
    canLeaderPunch = false;
}

void Council::onDuckPressedDown() {
    if (leaderAnim) leaderAnim->setBool("duckIdle", true);
    canLeaderPunch = false;
    // While this is set the clock stands still and onPuched() turns away blows that come without
    // punchForce.
    isDuck = true;
    turnFighter(0);
}

void Council::onDuckPressedUp() {
    if (leaderAnim) leaderAnim->setBool("duckIdle", false);
    isDuck = false;
    canLeaderPunch = true;
    // Side -1 matches neither 0 nor 1, so the fighter no longer counts as striking.
    leaderIsThePuncher = -1;
}

void Council::onFighterEvent(const std::string& name) {
    if (name == "LeftPunchEvent") {
        // Set before the hit test and kept until the recovery event: during that time a blow from
        // the same side does not land on him.
        leaderIsThePuncher = 0;
        checkDeputies(0, kPunchRange);
    } else if (name == "RightPunchEvent") {
        leaderIsThePuncher = 1;
        checkDeputies(1, kPunchRange);
    } else if (name == "KickEvent") {
        leaderIsThePuncher = kickSide;
        checkDeputies(kickSide, kKickRange);
    } else if (name == "BackToStandEvent") {
        // Up again after a hit: without this the fighter could not strike until he ducked.
        canLeaderPunch = true;
        leaderIsThePuncher = -1;
    } else if (name == "canPunchAgainEvent") {
        // The end of a strike undoes all it set: the turn, the block on new strikes, the striking
        // side and the combination.
        turnBack();
        canLeaderPunch = true;
        leaderIsThePuncher = -1;
        isCombine = false;
    }
}

void Council::checkDeputies(int side, float range) {
    // Walks a copy, since a defeat changes the list. One strike fells one deputy, the first on the
    // list who is on that side and past the range.
    for (const engine::Handle<Deputy>& handle : std::vector<engine::Handle<Deputy>>(deputies)) {
        Deputy* deputy = handle.get();
        if (!deputy || deputy->side != side || deputy->z() <= range) continue;
        isCombine = true;
        playPunch();
        smack(deputy->gameObject());
        deputy->defeated();
        return;
    }
    // A miss ends the combination, so the next strike has to wait for the animation's own event.
    isCombine = false;
}

// Returns whether the blow landed. It fails after the end, against a fighter striking to the same
// side, and against one who is ducking unless punchForce is set.
bool Council::onPuched(int side, bool kicked, bool punchForce) {
    (void)kicked;
    // Strikes after the end would bring the law text back over the result.
    if (isGameEnd) return false;
    if (leaderIsThePuncher == side) return false;
    if (isDuck && !punchForce) return false;
    // A forced blow also breaks the duck, which sets the clock going again.
    if (leaderAnim) leaderAnim->setBool("duckIdle", false);
    isDuck = false;
    playPunch();
    if (lawPromterContainer) {
        engine::Tweens::kill(*lawPromterContainer);
        // Taps on the text are refused from here until it is back up: 0.2 seconds down,
        // promterDownTime below and 0.2 up, so 1.4 seconds for a down time of 1.
        promterDown_ = true;
        engine::Handle<Council> self(this);
        engine::Tweens::anchoredMoveY(*lawPromterContainer, kPromterHidden, 0.2f).onComplete([self] {
            if (!self || !self->lawPromterContainer) return;
            engine::Tweens::anchoredMoveY(*self->lawPromterContainer, 0, 0.2f)
                .setDelay(self->levelData.promterDownTime)
                .onComplete([self] {
                    if (self) self->promterDown_ = false;
                });
        });
    }
    if (leaderAnim) leaderAnim->setTrigger(side == 1 ? "rightPunched" : "leftPunched");
    // He cannot strike again until BackToStandEvent or the release of a duck.
    canLeaderPunch = false;
    leaderTurnTween_.kill();
    if (leaderAnim) leaderTurnTween_ = engine::Tweens::localRotate(leaderAnim->gameObject(), {0, 0, 0}, kTurnSeconds);
    if (leaderAnim) smack(leaderAnim->gameObject());
    // A second shake on top of the first would take the displaced height as its resting one and
    // leave the camera there.
    if (!shaking_) startRoutine(shake(0.3f, 10, 0.4f));
    return true;
}

void Council::playPunch() {
    // An empty list would leave no valid index to draw.
    if (punchSound.empty()) return;
    const auto& sound = punchSound[static_cast<size_t>(engine::Random::rangeExclusive(0, static_cast<int>(punchSound.size())))];
    if (sound) sound->play();
}

void Council::smack(engine::GameObject& where) {
    engine::GameObject* mark = LawScreenParts::hitMark(where);
    if (!mark) return;
    engine::Handle<engine::GameObject> handle(mark);
    // The mark grows for 0.3 seconds, shrinks for 0.2 and then removes itself.
    engine::Tweens::scale(*mark, 0.3f, 0.3f).setEase(engine::Ease::OutBack).onComplete([handle] {
        if (!handle) return;
        engine::Tweens::scale(*handle, 0.0f, 0.2f).onComplete([handle] {
            if (handle) handle->destroy();
        });
    });
}

engine::Routine Council::shake(float strength, int swings, float duration) {
    if (!mainCamera) co_return;
    shaking_ = true;
    engine::Handle<engine::GameObject> camera(&mainCamera->gameObject());
    const float startY = camera->transform().localPosition().y;
    float a = strength;
    for (int i = 0; i < swings && camera; ++i) {
        engine::Tweens::localMoveY(*camera, startY + a, duration / static_cast<float>(swings));
        co_await engine::WaitSeconds{duration / static_cast<float>(swings)};
        // Each swing goes the other way at half the size: from 0.3 to -0.15, then 0.075. Ten
        // swings in 0.4 seconds last 0.04 each.
        a = -a / 2;
    }
    if (camera) {
        engine::Vector3 p = camera->transform().localPosition();
        // Halving never quite reaches zero, so the height is put back exactly. x and z keep
        // whatever they are now.
        p.y = startY;
        camera->transform().setLocalPosition(p);
    }
    shaking_ = false;
}

void Council::gameEnd(bool passed) {
    // The clock and the last tap can both arrive here, and the result must be reported once.
    if (ended_) return;
    ended_ = true;
    generator_.stop();
    // Set before the deputies are sent off, so that a blow still under way is refused by
    // onPuched().
    isGameEnd = true;
    if (finishPanel) finishPanel->setActive(true);
    slidePromter(kPromterHidden, 0.3f);
    if (handImage) handImage->setActive(false);
    // Each defeat takes the deputy off the list being walked.
    for (const engine::Handle<Deputy>& deputy : std::vector<engine::Handle<Deputy>>(deputies)) {
        if (deputy) deputy->defeated();
    }
    // Copied out so that the callback does not need this object when the flight ends.
    const int level = selectedLevel;
    flyTo(resultCamNode.get(), 5.0f, [passed, level] {
        if (passed) {
            EventFinish::lawPassed(level);
        } else {
            EventFinish::lawFailed();
        }
    });
}

void Council::onPauseClick() { SettingsDialog::show(SceneNames::kHQ); }

}  // namespace vorn
