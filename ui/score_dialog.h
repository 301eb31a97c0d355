#pragma once
// The period's score after the count: one line per achievement, the total, the next period
// started and the score sent to the leaderboard (with a retry when it does not arrive).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace vorn {

class ScoreDialog : public engine::Component {
public:
    using ResultAction = std::function<void(bool success)>;

    ResultAction scoreResultAction;
    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* itemsRoot = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* totalScoreText = nullptr;

    static ScoreDialog* show(ResultAction _action);
    void onCloseClick();
    bool isClosing() const { return closing_; }

private:
    void close(bool success);
    bool closing_ = false;
};

}  // namespace vorn
