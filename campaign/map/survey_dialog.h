#pragma once
// A new survey of a city (or of all cities) and how each party moved since the last one: a
// bar of its share with the gain or the loss beside it.
#include <functional>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorn {

class SurveyDialog;

class SurveyDialogItem : public engine::Component {
public:
    engine::Handle<engine::Image> logo;
    engine::Handle<engine::RectTransform> barBgr;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::RectTransform> diffBar;
    engine::Handle<engine::RectTransform> triangle;
    engine::Handle<engine::Text> percentText;
    engine::Handle<engine::Text> diffText;

    static SurveyDialogItem* create(engine::GameObject& parent, const char* name);
    void init(const std::string& party, float start, float end, const SurveyDialog& owner);

protected:
    void onCloned(const engine::CloneMap& map) override;
};

class SurveyDialog : public engine::Component {
public:
    static constexpr std::size_t kOtherLines = 5;
    static constexpr float kBarWidth = 560.0f;

    using Action = std::function<void()>;

    // Makes a new survey of `city` ("" = every city) and shows it; `action` runs after closing.
    static SurveyDialog* show(const std::string& city, Action action);

    void onCloseClick();

    engine::Handle<engine::GameObject> frame;
    engine::Handle<SurveyDialogItem> mySurvey;
    std::vector<engine::Handle<SurveyDialogItem>> otherSurveys;
    engine::Color barColors[2];  // gain, loss
    JsonNode startVotes;
    JsonNode endVotes;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> resultInfoText;
    engine::Handle<engine::Text> infoText;
    Action action;

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    bool closing_ = false;
};

}  // namespace vorn
