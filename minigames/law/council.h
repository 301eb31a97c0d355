/*
 * Holds the fight's shared state and the entry points that the rest of the law game reaches
 * through Council::instance. The scene builder fills the public handles and binds the click
 * methods to buttons, deputies report their strikes and leave the fight through it, and the bot
 * polls its flags to choose its next move. Those callers read the public fields directly, so a
 * change in what a field means has to be carried over to them too.
 */
#pragma once
// The parliament's controller: the flight to the party's benches, the hand-over to the vice
// president and the law's choice, then the brawl: the player taps the law text through
// while deputies run in from both sides, punches, kicks and ducks; the clock decides.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/law/law_rules.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

// A forward declaration is enough, as Deputy appears below only in pointers, references and
// handles.
class Deputy;

class Council : public engine::Component {
public:
    static constexpr float kPromterHidden = -400;
    static constexpr float kShortRange = 3.5f;
    static constexpr float kPunchRange = 4;
    // The bot compares this with a deputy's z, which grows from 0 at the spawn towards the fighter
    // 5.2 m away. A larger number therefore means closer in: at z 3 a deputy still has 2.2 m to
    // go.
    static constexpr float kKickRange = 3;

    static engine::Handle<Council> instance;

    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::GameObject> startCamNode, resultCamNode, leaderCamNode;
    LawLevel levelData;
    engine::Handle<engine::GameObject> ViceLeaderNode;
    engine::Handle<engine::Animator> leaderAnim;
    // Starts true, so the bot's fighting() answers no until this is cleared.
    bool isGameEnd = true;
    engine::Handle<engine::Image> hudHealth;
    engine::Handle<engine::Text> hudHealthText;
    bool canLeaderPunch = true;
    int leaderIsThePuncher = -1;
    bool isCombine = false;
    bool isDuck = false;
    std::vector<engine::Handle<Deputy>> deputies;
    int deputySlotsCounter[2] = {0, 0};
    std::vector<engine::Handle<VornAudioSource>> punchSound;
    float totalTime = 0;
    float mTime = 0;
    // Index 0 is the left spawn and 1 the right, the numbering Deputy::side uses too.
    engine::Handle<engine::GameObject> deputySpawnTransfoms[2];
    engine::Handle<engine::GameObject> finishPanel;
    engine::Handle<engine::GameObject> handImage;
    float handTimer = 3;
    engine::Handle<engine::GameObject> lawPromterContainer;
    engine::Handle<engine::Text> lawPromterPercentageText;
    engine::Handle<engine::GameObject> lawText;
    int lawPromterCounter = 0;
    int selectedLevel = 0;
    std::vector<engine::Handle<engine::GameObject>> ourDeputieNodes;
    engine::Handle<engine::GameObject> waitPanel;
    int kickSide = 0;

    // Health has no field of its own: it is the clock, so whatever changes mTime changes the
    // health as well.
    float health() const { return mTime; }
    void setHealth(float value);

    void onLawPromterClick();
    void onLeftClick();
    void onRightClick();
    void onDuckClick();
    void onDuckPressedDown();
    void onDuckPressedUp();
    void onPauseClick();
    void gameEnd(bool passed);
    void checkDeputies(int side, float range);
    bool hasShortRangeDeputy(int side) const;
    void turnAndKick(int side);
    void turnBack();
    // A deputy's strike; true when it hit the fighter.
    bool onPuched(int side, bool kicked, bool punchForce);
    void smack(engine::GameObject& where);
    Deputy* spawnDeputy();
    // Deputy::defeated() calls this with itself, at most once per deputy, before its fall begins.
    void removeFromDeputies(Deputy& deputy);
    void leaderToVice();
    void startCameraTween();

    // The fighter's animation events (LeaderFightHandler).
    void onFighterEvent(const std::string& name);

    bool isReady() const { return ready_; }
    bool isPromterDown() const { return promterDown_; }
    bool hasEnded() const { return ended_; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine begin();
    engine::Routine deputyGenerator();
    engine::Routine shake(float strength, int swings, float duration);
    void setUp();
    void spawnBenches();
    void flyTo(engine::GameObject* node, float seconds, std::function<void()> arrived);
    void turnFighter(float yaw);
    void onFightStart();
    void playPunch();
    void slidePromter(float y, float seconds);

    bool ready_ = false;
    bool ended_ = false;
    bool promterDown_ = false;
    bool shaking_ = false;
    engine::RoutineHandle generator_;
    engine::TweenHandle leaderTurnTween_;
    engine::TweenHandle handTween_;
};

}  // namespace vorn
