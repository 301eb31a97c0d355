/*
 * Runs one member's turn, from standing up to being available again. stand() draws his side and
 * shows his mark, and a second later update() begins to add or take points each frame. Leaving
 * takes two steps in a fixed order: preSit() closes him to taps and clears the marks, then sit()
 * scores, lowers the body and starts the cooldown. The standing and sitting flags keep a turn from
 * beginning or ending twice.
 */
#include "minigames/board/muhalif.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "minigames/board/board.h"
#include "minigames/board/board_models.h"

namespace vorn {
namespace {

constexpr float kMarkScale = 0.5f;
constexpr float kMarkSpacing = 0.15f;
constexpr float kMarkSeconds = 0.3f;
constexpr float kRiseSeconds = 0.25f;

}  // namespace

void Muhalif::stand() {
    if (standing_) return;
    standing_ = true;
    sitting_ = false;
    // The draw is 0 or 1, made afresh for every turn, so the same member can change sides.
    isSupporter = engine::Random::rangeExclusive(0, 2) == 1;
    if (engine::BoxCollider* target = boxCollider.get()) target->setEnabled(true);
    engine::Animator* animator = anim.get();
    if (isSupporter) {
        // Counted down once he is talking, so he is up for about 1 + 3 = 4 seconds.
        supporterTimer = kSupportSeconds;
        if (animator) animator->setTrigger("support");
        engine::GameObject* cheer = BoardModels::buildCheer(gameObject());
        cheer->transform().setLocalScale(engine::Vector3::zero());
        engine::Tweens::scale(*cheer, 1.0f, kMarkSeconds).setEase(engine::Ease::OutBack);
        cheerMark_ = cheer;
    } else {
        unlemTimer = 0.0f;
        if (animator) animator->setTrigger("stand");
        addUnlem(kUnlemDelay);
    }
    moveBody(0.0f);
    startTalking(kTalkDelay);
}

void Muhalif::addUnlem(float delay) {
    engine::GameObject* mark = BoardModels::buildUnlem(gameObject());
    const engine::Vector3 at = mark->transform().localPosition();
    const float shifts[] = {0.0f, kMarkSpacing, -kMarkSpacing};
    // The count before this mark is added picks its place: centre, then 0.15 to one side, then
    // 0.15 to the other.
    const float shift = shifts[unlems.size() % 3];
    mark->transform().setLocalPosition({at.x + shift, at.y, at.z});
    mark->transform().setLocalScale(engine::Vector3::zero());
    engine::Tweens::scale(*mark, kMarkScale, kMarkSeconds).setEase(engine::Ease::OutBack).setDelay(delay);
    unlems.push_back(mark);
}

// The handle is kept so that sit() can cancel a start still pending.
void Muhalif::startTalking(float seconds) { talkingRoutine = startRoutine(talkAfter(seconds)); }

engine::Routine Muhalif::talkAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    isTalking = true;
}

void Muhalif::update() {
    if (!isTalking) return;
    Board* board = owner.get();
    const float dt = engine::Time::deltaTime();
    float points = 0.0f;
    const float rate = board ? board->levelData["muhalifPoint"].n() : 0.0f;
    if (isSupporter) {
        supporterTimer -= dt;
        points = dt * rate;
        if (board) board->addPoints(points);
        if (supporterTimer <= 0.0f) {
            preSit();
            sit();
            return;
        }
    } else {
        unlemTimer += dt;
        const size_t marks = unlems.size();
        // The second mark comes after one second of talking, the third after two. A new mark costs
        // points from the next frame, though it is still growing in.
        if ((unlemTimer > 1.0f && marks == 1) || (unlemTimer > 2.0f && marks == 2)) addUnlem(kUnlemDelay);
        // At a rate of 2, three marks cost 6 points a second.
        points = -dt * rate * static_cast<float>(marks);
        if (board) board->addPoints(points);
    }
    if (!board || board->isGameEnd) {
        preSit();
        sit();
    }
}

void Muhalif::preSit() {
    sitting_ = true;
    // With the list emptied, update() charges nothing and adds no marks between preSit() and
    // sit().
    std::vector<engine::Handle<engine::GameObject>> marks = std::move(unlems);
    if (cheerMark_) marks.push_back(cheerMark_);
    cheerMark_ = {};
    for (auto& handle : marks) {
        engine::GameObject* mark = handle.get();
        if (!mark) continue;
        // Stops a mark still growing, which would work against the shrinking below.
        engine::Tweens::kill(*mark);
        engine::Handle<engine::GameObject> gone(mark);
        engine::Tweens::scale(*mark, 0.0f, kMarkSeconds)
            .setDelay(kMarkSeconds)
            .setEase(engine::Ease::InBack)
            .onComplete([gone] {
                if (engine::GameObject* object = gone.get()) object->destroy();
            });
    }
    unlems.clear();
    if (engine::BoxCollider* target = boxCollider.get()) target->setEnabled(false);
}

void Muhalif::sit() {
    // Two taps, or a tap and the supporter's own time running out, in one frame sit him once.
    if (!standing_) return;
    standing_ = false;
    sitting_ = false;
    // Seated within the first second, he would otherwise start talking in his chair.
    stopRoutine(talkingRoutine);
    isTalking = false;
    Board* board = owner.get();
    if (board) {
        const float points = isSupporter ? -board->levelData["missPoint"].n() : board->levelData["tokmakPoint"].n();
        board->addPoints(points);
    }
    if (engine::Animator* animator = anim.get()) animator->setTrigger("sit");
    moveBody(BoardModels::kSeatedDrop);
    if (board) cooldown(board->levelData["cooldown"].n());
}

void Muhalif::cooldown(float seconds) { startRoutine(backAfter(seconds)); }

engine::Routine Muhalif::backAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (Board* board = owner.get()) board->addMuhalif(*this);
}

void Muhalif::moveBody(float height) {
    engine::GameObject* body = gameObject().findChild("Body");
    if (!body) return;
    // He may be sent down while still rising; two tweens would fight over the height.
    engine::Tweens::kill(*body);
    engine::Tweens::localMoveY(*body, height, kRiseSeconds).setEase(engine::Ease::OutQuad);
}

}  // namespace vorn
