#pragma once
// The shoot-out's controller: for each kick the aim marker swings over the goal until the
// player presses, the power loads while he holds and the leader kicks on release; the ball
// flies under physics, the keeper dives, and the goal's trigger or the clock decides.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/penalty/penalty_rules.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

class Penalty : public engine::Component {
public:
    static constexpr float kFlightSeconds = 7;
    static constexpr float kJudgedAt = 5.7f;   // 1.3 s after the kick
    static constexpr float kReplayAt = 3;      // 4 s after the kick

    static engine::Handle<Penalty> instance;

    engine::Handle<engine::GameObject> keeperNode, shooterNode;
    engine::Handle<engine::Rigidbody> ballRigid;
    engine::Handle<engine::GameObject> shooterPanel;
    // How to kick, shown with the aim until the first kick.
    engine::Handle<engine::GameObject> shootHint;
    engine::Handle<engine::GameObject> directionRect;
    engine::Handle<engine::GameObject> speedRect;
    engine::Handle<engine::Image> powerImage;
    engine::Handle<engine::Animator> keeperAnim;
    float directionMaxPosX = 300;
    float speedMaxPosY = 300;
    float shootAngle = 0;
    float shootAngleY = 0;
    float waitTime = 0;
    engine::TweenHandle directionTween;
    int gameState = 0;
    bool isGoal = false;
    bool setGoalResult = false;
    bool canShoot = true;
    std::vector<engine::Handle<engine::GameObject>> scoreBalls;
    int currentShotNo = 0;
    int totalScore = 0;
    engine::Handle<engine::GameObject> leaderRoot;
    engine::Handle<VornAudioSource> kickSound, missedSound, winSound, wistleSound;
    engine::Handle<engine::GameObject> arrowPivot;
    engine::Handle<engine::Camera> startCamera;
    std::vector<engine::Handle<engine::Text>> cityTexts;
    PenaltyLevel levelJson;
    int selectedLevel = 0;

    void onGoalPointerDown();
    void onGoalPointerUp();
    void kicked();
    void shoot(float speed, float angle, float angleY);
    void keeperAction(int id);
    void goalResult(bool result);
    void prepareShoot();
    void onPauseClick();
    // The ball's PenaltyBall reports that it entered the goal.
    void ballInGoal();

    int kicks() const { return static_cast<int>(scoreBalls.size()); }
    bool isReady() const { return ready_; }
    bool hasFinished() const { return finished_; }
    float markerX() const;
    float powerHeight() const;
    int lastKeeperMove() const { return lastKeeperMove_; }
    bool ballReachedGoal() const { return ballReachedGoal_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    engine::Routine begin();
    void setUp();
    void spawnLeader();
    void finish();
    void placeMarker(int slot, bool goal);
    void diveKeeper(int move);
    engine::Animator* leaderAnimator() const;

    bool ready_ = false;
    bool finished_ = false;
    int lastKeeperMove_ = -1;
    bool ballReachedGoal_ = false;
    engine::TweenHandle powerTween_;
};

}  // namespace vorn
