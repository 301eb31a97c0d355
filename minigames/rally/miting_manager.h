#pragma once
// The rally's controller: the teleprompter feeds sets of icons, the player repeats each set on
// the answer row, right answers fill the success bar and warm the crowd, wrong ones cool it.
// After the last set the party's song plays and the result settles through the event finish.
#include <memory>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/rally/ideology_icons.h"
#include "minigames/rally/miting_rules.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

class PromterButton;
class PromterItem;

class MitingManager : public engine::Component {
public:
    static constexpr int kSelectedIcons = 10;
    static constexpr float kRowShown = 30;
    static constexpr float kRowHidden = -500;

    static engine::Handle<MitingManager> instance;

    engine::Handle<engine::GameObject> promterTransfom;
    std::vector<IdeologyIcon> promterSprites;
    std::vector<IdeologyIcon> selectedSprites;
    engine::Handle<engine::GameObject> promterItemRoot;
    engine::Handle<engine::GameObject> promterButtonRoot;
    bool promterButtonsState = false;
    engine::Handle<engine::GameObject> secmenRoot;
    engine::Handle<engine::GameObject> secmenBayrakliRoot;
    engine::Handle<engine::GameObject> busRoot;  // the rally root the convoy stands in
    engine::Handle<VornAudioSource> boohSound, supportSound, trueAnswerSound, falseAnswerSound;
    engine::Handle<engine::GameObject> hintButton;
    engine::Handle<engine::Text> hintButtonText;
    int hintCost = 1;
    int selectedLevel = 0;
    engine::Handle<engine::Image> hudHealth;
    engine::Handle<engine::Text> hudHealthText;
    int itemCountPerSet = 0;
    float promterSpeed = 100;
    float promterTimer = 0;
    int itemCounter = 0;
    int currentSetId = 0;
    int totalItemCount = 0;
    float itemUnit = 0;
    engine::RoutineHandle secmenAnimRoutine;
    float startTimer = 4;
    float m_happiness = 50;
    MeetingLevel levelJson;

    float health() const;
    void setHealth(float value);
    float happiness() const { return m_happiness; }
    void setHappiness(float value);

    void showPromterButtons(bool state);
    void checkIdeology();
    void onHintButtonClick();
    void onPauseClick();
    void hintButtonRefresh();
    void startSecmenAnim(int rangeStart, int rangeEnd);

    // A press of an answer button (PromterButton::onClick).
    void answer(PromterButton& button);
    // After a button's feedback: the set ends once every icon of it is answered.
    void endSetWhenAnswered();

    // The icon to answer next, or none.
    PromterItem* firstUnanswered() const;
    PromterButton* buttonAt(int itemId) const;
    bool isOver() const { return currentSetId >= levelJson.count; }
    int rightAnswers() const { return score_ ? score_->rightAnswers() : 0; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine begin();
    void setUp();
    void chooseIcons();
    void buildButtons();
    void spawnCrowd();
    void spawnConvoy();
    void spawnLeader();
    void createItem();
    engine::Routine secmenBayrakiAdd();
    engine::Routine secmenAnim(int rangeStart, int rangeEnd);
    engine::Routine checkIdeologyEnum();
    engine::Routine waitAndFinish(float seconds);
    void setMitingValues();

    std::unique_ptr<RallyScore> score_;
    std::vector<engine::Handle<PromterButton>> buttons_;
    bool ready_ = false;
    bool finished_ = false;
};

}  // namespace vorn
