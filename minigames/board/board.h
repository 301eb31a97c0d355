#pragma once
// The party board ("Board"): the leader chairs a hall of 48 members; the sixteen of the middle
// blocks stand up now and then, supporters to cheer, opponents to protest. A tap brings the
// gavel down on a standing member. The score, 0 to 100, is the success when the time is up.
//
// The same screen is the meeting of a board day and the meeting that adopts the party's
// political choices: `BoardRequest::forPolitics` (state/board_request.h), set before the load,
// says which; the board takes it at set-up, so a later board day is never mistaken for one.
#include <optional>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/board/muhalif.h"

namespace vorn {

class Board : public engine::Component {
public:
    static inline engine::Handle<Board> instance;
    static constexpr float kPassingScore = 50.0f;

    engine::Handle<engine::GameObject> startCamNode;
    engine::Handle<engine::GameObject> resultCamNode;
    engine::Handle<engine::GameObject> leaderNode;
    engine::Handle<engine::GameObject> muhalifRoot;
    // The members that may stand up now.
    std::vector<engine::Handle<Muhalif>> muhalifs;
    engine::Handle<engine::Camera> mainCamera;
    unsigned groundLayerMask = 0;
    JsonNode levelData;
    bool isGameEnd = true;
    engine::Handle<engine::GameObject> finishPanel;
    engine::RoutineHandle muhalifActionsRoutine;
    engine::Handle<engine::GameObject> pauseButton;  // the settings gear
    engine::Handle<engine::Image> hudHealth;
    engine::Handle<engine::Text> hudHealthText;
    engine::Handle<engine::Image> hudShowTime;
    engine::Handle<engine::Text> showTimeText;
    float mTime = 0.0f;
    int selectedLevel = 0;

    // This meeting adopts political choices (taken from the request at set-up).
    bool forPolitics() const { return forPolitics_; }

    float health() const;
    void setHealth(float value);
    float showTime() const { return mTime; }
    void setShowTime(float value);

    void startPlay();
    engine::Routine muhalifActions();
    // Ignored once the meeting has ended.
    void addPoints(float points);
    // Available again to stand up; a member already waiting is not added twice.
    void addMuhalif(Muhalif& member);
    void gameEnd();
    void onPauseClick();
    // The gavel on a standing member; a seated or already hammered one is left alone.
    void hammer(Muhalif& member);
    // Every member of the hall, in seating order (row by row).
    const std::vector<engine::Handle<Muhalif>>& allMembers() const { return members_; }
    void seat(Muhalif& member, bool takesPart);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine opening();
    void afterPolitics(bool finished, bool change);
    void passDayOfThisBoard();
    void settle();
    void tap();

    bool forPolitics_ = false;
    bool ended_ = false;
    bool settled_ = false;
    std::vector<engine::Handle<Muhalif>> members_;
};

}  // namespace vorn
