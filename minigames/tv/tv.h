#pragma once
// The debate's controller: journalists raise questions as rising bubbles, the player answers
// on the six icon buttons, a late answer is worth less, a wrong press or an unanswered
// question costs support and throws something at the leader; the party's own ideologies
// answer themselves. The show ends once (time up, or every journalist out of questions) and
// settles through the event finish.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/rally/ideology_icons.h"
#include "minigames/tv/tv_rules.h"

namespace vorn {

class TVitem;

class TV : public engine::Component {
public:
    static constexpr int kAnswers = 6;
    static constexpr int kJournalists = 4;

    static engine::Handle<TV> instance;

    engine::Handle<engine::GameObject> finishPanel;
    std::vector<std::string> jurnalRecipies;
    std::vector<std::string> jurnalAnimNames;
    std::vector<engine::Handle<engine::Animator>> jurnalAnimator;
    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::Camera> startCamera;
    engine::Handle<engine::GameObject> resultCameraTransform;
    engine::Handle<engine::GameObject> leaderTransform;
    engine::Handle<engine::GameObject> anchormanNode;
    engine::Handle<engine::GameObject> bubbleLayer;  // the screen node the bubbles draw on
    std::vector<IdeologyIcon> questionInsideSprites;
    std::vector<engine::Handle<engine::Image>> answerImages;
    engine::Handle<engine::GameObject> answersRoot;
    std::vector<IdeologyIcon> selectedSprites;
    std::vector<engine::Handle<engine::GameObject>> jurnalNodes;
    std::vector<int> jurnalEnergy;
    int jurnalMaxEnergy = 5;
    float nextItemDuration = 2;
    bool gameEndState = true;
    float level = 0;
    std::vector<engine::Handle<TVitem>> allItems;
    engine::Handle<engine::Image> hudHealth;
    engine::Handle<engine::Text> hudHealthText;
    engine::Handle<engine::Image> hudShowTime;
    engine::Handle<engine::Text> showTimeText;
    float mTime = 0;
    engine::Handle<engine::GameObject> vornTvSplash;
    // What to do, shown through the opening flight until the start message.
    engine::Handle<engine::GameObject> introHint;
    TvLevel levelJson;
    int selectedLevel = 0;
    engine::RoutineHandle shakeRoutine;
    engine::Handle<engine::GameObject> audience;

    float health() const;
    void setHealth(float value);
    float showTime() const { return mTime; }
    void setShowTime(float value);

    void onAnswerClick(int index);
    void onPauseClick();
    void gameEnd();
    // Answers the oldest live question showing icon `index`; false when there is none.
    bool searchItemFromAllJurnal(int index);
    void fallItemToLeader(int index);
    int getRandomJurnal() const;
    // The oldest live, unexpired question showing `index`, or none.
    TVitem* findLive(int index) const;
    bool isRunning() const { return !gameEndState; }
    bool hasEnded() const { return ended_; }
    // Pictures the bubbles show, by answer index.
    std::shared_ptr<engine::Sprite> answerSprite(int index) const;
    void showAnswerBackground(int index, int state);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine setUp();
    engine::Routine checkIdeology();
    engine::Routine restoreAnswer(int index);
    engine::Routine shake(float strength, int swings, float seconds, float delay);
    engine::Routine closing();
    void answer(TVitem& item, int index);
    void startShake(float strength, float delay);
    void settle();
    void refreshAudience();

    int waitingFor_ = 0;
    bool ended_ = false;
    bool settled_ = false;
    bool startClosed_ = false;
};

}  // namespace vorn
