/*
 * Plays the employee chooser in the loaded headquarters with taps and drags, and checks what it
 * shows, what it hands to its callback and what it stores in the game. The waits between the steps
 * give dialogs time to open and close. Callbacks count their calls, because an answer must come
 * exactly once whether the player selects, cancels or finds nobody to choose.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "hq/building/select_vice_president_dialog.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kPanel = "Canvas/SelectVicePresidentDialog/insideBgr/";

class SelectVicePresidentDialogTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        newGame();
        loadHq();
    }
    // selectedId is used as a position in the dialog's candidate list, and the employee's id is
    // read from there. The dialog must be open, as the found object is used without a check.
    static std::string shownId() {
        auto* dialog = engine::GameObject::find("Canvas/SelectVicePresidentDialog")->getComponent<SelectVicePresidentDialog>();
        return dialog->json[dialog->selectedId]["id"].str();
    }
};

TEST_F(SelectVicePresidentDialogTest, StepsThroughTheCandidatesAndKeepsTheChosenOne) {
    int answers = 0;
    JsonNode chosen;
    chooseEmployee("vice", [&](JsonNode employee) {
        ++answers;
        chosen = employee;
    });
    // Time for the dialog to open before it is read and tapped.
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/SelectVicePresidentDialog"));
    EXPECT_EQ(shownId(), "vice_1");
    EXPECT_EQ(text(std::string(kPanel) + "infoText"),
              Lang::text("EMPLOYEE_DUTY_VICE") + "\n" + Lang::text("EMPLOYEE_VICE_1_INFO"));
    // The portrait is the stage camera's picture.
    auto* picture = engine::GameObject::find(std::string(kPanel) + "cameraRawImage")->getComponent<engine::Image>();
    ASSERT_TRUE(picture->sprite);
    auto* stage = engine::GameObject::find("SelectEmployeeStage/stageCamera");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getComponent<engine::Camera>()->targetTexture, picture->sprite->texture);

    // Left from the first goes round to the last; right twice from there is the second.
    tap(std::string(kPanel) + "leftButton");
    EXPECT_EQ(shownId(), "vice_4");
    tap(std::string(kPanel) + "rightButton");
    tap(std::string(kPanel) + "rightButton");
    EXPECT_EQ(shownId(), "vice_2");
    tap(std::string(kPanel) + "buttons/selectButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/SelectVicePresidentDialog"));
    // Read after the dialog has closed, so a second answer given on closing would be counted too.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(chosen["id"].str(), "vice_2");
    EXPECT_EQ(CurrentGame::vicePresident()["id"].str(), "vice_2");
    // The stage is an object of its own outside the Canvas, so its removal has to be checked apart
    // from the dialog's.
    EXPECT_EQ(engine::GameObject::find("SelectEmployeeStage"), nullptr);
}

TEST_F(SelectVicePresidentDialogTest, CancelAnswersNullAndStoresNothing) {
    int answers = 0;
    bool gotNull = false;
    chooseEmployee("vice", [&](JsonNode employee) {
        ++answers;
        // Either a missing node or a JSON null counts as no employee.
        gotNull = !employee.exists() || employee.isNull();
    });
    seconds(0.5f);
    tap(std::string(kPanel) + "buttons/cancelButton");
    // The second tap comes while the dialog may still be closing, and it must not bring a second
    // answer.
    tap(std::string(kPanel) + "buttons/cancelButton");
    seconds(0.6f);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(gotNull);
    EXPECT_FALSE(CurrentGame::vicePresident().HasField("id"));
}

TEST_F(SelectVicePresidentDialogTest, DraggingThePictureTurnsTheAvatar) {
    // Opened without a callback, since this case never selects or cancels.
    SelectVicePresidentDialog::show("vice", nullptr);
    seconds(0.5f);
    auto* node = engine::GameObject::find("SelectEmployeeStage/employeeNode");
    ASSERT_NE(node, nullptr);
    const float before = node->transform().localEulerAngles().y;
    drag(std::string(kPanel) + "cameraRawImage", {-80, 0});
    // The absolute difference leaves the direction open: the 80 units dragged to the left must
    // turn the avatar by more than 10 degrees either way.
    EXPECT_GT(std::abs(node->transform().localEulerAngles().y - before), 10.0f);
}

TEST_F(SelectVicePresidentDialogTest, NoCandidatesSaysSoInsteadOfAnEmptyChooser) {
    int answers = 0;
    bool gotNull = false;
    // With no candidates show() returns null and puts up a message instead, yet the callback still
    // has to be answered, so that a caller waiting for it can go on.
    EXPECT_EQ(SelectVicePresidentDialog::show("nobody",
                                              [&](JsonNode employee) {
                                                  ++answers;
                                                  gotNull = !employee.exists() || employee.isNull();
                                              }),
              nullptr);
    seconds(0.5f);
    EXPECT_FALSE(exists("Canvas/SelectVicePresidentDialog"));
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("NO_EMPLOYEE_TO_SELECT"));
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.6f);
    // Counted after OK and the closing time, so the test does not fix at which moment the answer
    // comes.
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(gotNull);
}

}  // namespace
}  // namespace vorn::test
