#pragma once
// The list of what happened during the day, shown when the player is back at the
// headquarters or on the map. Closing it asks for an interstitial first.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace vorn {

class DaySummaryDialog : public engine::Component {
public:
    using ResultAction = std::function<void()>;

    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* contents = nullptr;
    engine::GameObject* logoImage = nullptr;
    // Holds the text of one line; copied per line.
    engine::GameObject* daySummaryItemTemplate = nullptr;
    ResultAction resultAction;

    // Builds the dialog from "Dialogs/DaySummaryDialog" under the screen's "Canvas"; null
    // when the screen has no canvas or the template is missing (the lines are still taken),
    // and null with the lines kept and the summary due when a screen change is pending.
    static DaySummaryDialog* show(ResultAction action);
    // The lines the dialog shows, with the days-left line; the summary is cleared.
    static std::vector<std::string> takeLines();

    void onCloseClick();
    void hideClass();

private:
    bool closing_ = false;
};

}  // namespace vorn
