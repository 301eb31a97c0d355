#pragma once
// The chooser of an employee (the vice president and other staff): a small stage with its
// own camera shows the candidate's avatar on the dialog, left and right step through the
// candidates of the asked kind, a drag on the picture turns the avatar, Select answers with
// the shown employee's content object and Cancel with null, once, after the closing animation.
#include <functional>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

namespace vorn {

class SelectVicePresidentDialog : public engine::Component {
public:
    using ResultAction = std::function<void(JsonNode employee)>;
    static constexpr const char* kTemplate = "Dialogs/SelectVicePresidentDialog";
    // Far from every screen's scene, so only the stage's own camera sees it.
    static constexpr engine::Vector3 kStagePosition{1000, 0, 1000};

    SelectVicePresidentDialog() = default;
    SelectVicePresidentDialog(const SelectVicePresidentDialog&) = delete;

    ResultAction resultAction;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> selectEmployeeCameraTemplate;
    engine::Handle<engine::GameObject> employeeNode;
    engine::Handle<engine::Text> infoText;
    JsonNode json;
    int selectedId = 0;

    // Null when the content has no employee of that kind: then a message says so and the
    // answer is null once the message is closed.
    static SelectVicePresidentDialog* show(std::string_view employeeType, ResultAction resultAction);
    static void registerTemplate();

    void onLeftClick();
    void onRightClick();
    void onSelectClick();
    void onCancelClick();
    void onCameraRawImageDrag(const engine::PointerEventData& e);

    engine::GameObject* shownAvatar() const { return avatar_.get(); }

protected:
    void onDestroy() override;

private:
    void showSelected();
    void close(JsonNode answer);
    engine::Handle<engine::GameObject> avatar_;
    bool closing_ = false;
};

// Opens the chooser for `employeeType` and keeps the employee chosen in "HQ" under its type
// (the vice president as "HQ"."vice", a copy) before `done` hears the answer; the add-room
// flow calls this.
void chooseEmployee(std::string_view employeeType, SelectVicePresidentDialog::ResultAction done);

}  // namespace vorn
