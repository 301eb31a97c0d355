/*
 * Runs small text scripts against the gallery scene inside the test process and checks both the
 * runner's verdict and the JSON it writes for its steps. Each test starts from a reset engine with
 * the scene loaded, and its scripts name objects by their path in that scene. A failing step ends
 * the script and leaves its reason in the runner. The output gathers over all runs of one test, so
 * a search in it can also match a step of an earlier run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/gallery_scene.h"
#include "app/script_runner.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "base/json_node.h"
#include "state/lang.h"
#include "ui/dialog_templates.h"
#include "ui/document_registry.h"

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The order matters: the reset comes before anything is installed, and the gallery has to be
    // registered before the load can find it by name.
    void SetUp() override {
        engine::ResetRegistry::resetAll();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1280, 720);
        vorn::DialogTemplates::registerAll();
        vorn::GalleryScene::registerScene();
        engine::SceneManager::loadNow("Gallery");
    }
    void TearDown() override { engine::ResetRegistry::resetAll(); }

    // Several calls in one test go on with the same runner and scene, so a later script sees what
    // an earlier one opened or typed.
    bool run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in);
    }
    std::ostringstream out;
    // Built from `out`, so it must stay declared below it: members are initialised in the order of
    // their declaration.
    vorn::ScriptRunner runner{out};
};

TEST_F(ScriptRunnerTest, TapOnOkClosesTheMessageDialog) {
    ASSERT_TRUE(run("tap Canvas/Screen/buttons/askButton\n"
                    "wait 30\n"
                    "exists Canvas/MessageDialog\n"
                    "tap Canvas/MessageDialog/insideBgr/buttons/okButton\n"
                    "wait 0.5s\n"
                    "absent Canvas/MessageDialog\n"))
        << out.str();
    // Read once the dialog is gone, so a clock left slowed or stopped by it would show here.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NE(out.str().find(R"("hit":"Canvas/MessageDialog/insideBgr/buttons/okButton")"), std::string::npos)
        << "the tap reached OK through hit testing: " << out.str();
}

TEST_F(ScriptRunnerTest, TapsGoWhereThePointerPathSendsThem) {
    // The modal dialog lies over the buttons: a tap "on" a button reaches the backdrop instead.
    ASSERT_TRUE(run("tap Canvas/Screen/buttons/askButton\nwait 30\ntap Canvas/Screen/buttons/infoButton\nwait 30\n")) << out.str();
    EXPECT_NE(out.str().find(R"("hit":"Canvas/MessageDialog")"), std::string::npos) << out.str();
    // The failure is the expected result: the tap on the backdrop must leave the message dialog
    // open.
    EXPECT_FALSE(run("absent Canvas/MessageDialog\n"));
    // The covered button never got the tap, so its own dialog must not exist.
    EXPECT_EQ(engine::GameObject::find("Canvas/InfoDialog"), nullptr);
}

TEST_F(ScriptRunnerTest, TypesIntoFieldsAndReadsTextsListsAndDocuments) {
    // The provider gives JSON text with a space after the colon, while the step's line below has
    // `{"day":3}` without it: the document is parsed and written anew, not pasted in.
    vorn::DocumentRegistry::add("game", [] { return std::string(R"({"day": 3})"); });
    ASSERT_TRUE(run("tap Canvas/Screen/controls/partyName\n"
                    "type Çağdaş Güneş\n"
                    "key return\n"
                    "expect-text Canvas/Screen/controls/partyName/text Çağdaş Güneş\n"
                    "list Canvas/Screen/controls\n"
                    "doc game\n"))
        << out.str();
    // The match is on exact text, so it depends on the compact form and on "active" standing
    // before "name".
    EXPECT_NE(out.str().find(R"({"active":true,"name":"slider"})"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"("document":{"day":3})"), std::string::npos) << out.str();
    vorn::DocumentRegistry::remove("game");
}

TEST_F(ScriptRunnerTest, FindsTheScreenFrameByPath) {
    ASSERT_TRUE(run("exists Canvas/Screen\n"
                    "exists Canvas/Stocks/goldArea\n"
                    "exists Canvas/Stocks/budgetArea\n"
                    "exists Canvas/Calendar/passDayButton\n"
                    "exists Canvas/titleBar\n"
                    "exists Main Camera\n"
                    "exists Directional Light\n"))
        << out.str();
}

TEST_F(ScriptRunnerTest, FitsNamesEveryTextThatRunsOverItsBox) {
    // The shipped texts, not their keys, on the calendar and the buttons.
    std::ifstream in(VORN_SOURCE_DIR "/content/Lang.json");
    auto parsed = vorn::JsonNode::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(parsed);
    vorn::Lang::setJson(*parsed.document);
    // SetUp built the scene before these texts were set, so it is loaded again to be made with
    // them.
    engine::SceneManager::loadNow("Gallery");
    ASSERT_TRUE(run("fits Canvas\n")) << out.str();
    EXPECT_NE(out.str().find(R"("overflowing":[])"), std::string::npos) << out.str();
    auto* title = engine::GameObject::find("Canvas/titleBar/GALLERY_TITLE")->getComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    // One long word without a space gives the layout no place to break the line. It is the only
    // text changed after the clean run above, hence the count of exactly 1 below.
    title->setText("Çekoslovakyalılaştıramadıklarımızdanmışsınızcasına");
    EXPECT_FALSE(run("fits Canvas\n"));
    EXPECT_EQ(runner.failure(), "1 text(s) do not fit their box");
    EXPECT_NE(out.str().find(R"("path":"Canvas/titleBar/GALLERY_TITLE")"), std::string::npos) << out.str();
}

TEST_F(ScriptRunnerTest, LanguageSwitchesTheTextsMadeAfterIt) {
    ASSERT_TRUE(run("language en\n")) << out.str();
    EXPECT_EQ(vorn::Lang::suffix(), "en");
    ASSERT_TRUE(run("language tr\n")) << out.str();
    EXPECT_EQ(vorn::Lang::suffix(), "tr");
    // A language the game does not have must fail the step instead of passing unnoticed.
    EXPECT_FALSE(run("language de\n"));
}

TEST_F(ScriptRunnerTest, FailedStepStopsWithItsReason) {
    EXPECT_FALSE(run("wait 1\ntap Canvas/nothing\nwait 1\n"));
    EXPECT_EQ(runner.failure(), "no active object at Canvas/nothing");
    const std::string text = out.str();
    EXPECT_NE(text.find(R"("ok":false)"), std::string::npos);
    // The second of three steps fails, so the output may hold steps 1 and 2 but no step 3.
    EXPECT_EQ(text.find(R"("step":3)"), std::string::npos) << "nothing runs after a failure";
    // An unknown command, scene, key and document, and a drag with too few arguments. Each gets a
    // runner and a sink of its own, so a reason left by the one before cannot pass for its own.
    for (const char* bad : {"fly away\n", "load Nowhere\n", "key nokey\n", "doc missing\n", "drag Canvas 1\n"}) {
        std::ostringstream sink;
        vorn::ScriptRunner fresh(sink);
        std::istringstream in(bad);
        EXPECT_FALSE(fresh.run(in)) << bad;
        EXPECT_FALSE(fresh.failure().empty()) << bad;
    }
}

}  // namespace
