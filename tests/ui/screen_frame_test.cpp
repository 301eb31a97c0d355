/*
 * Builds the common frame of a screen, with its money counter, calendar, title, back button,
 * camera and light, and checks where the parts sit, which ones exist and how they behave. Tests
 * describe the wanted parts in options, build the frame and then measure or tap the returned
 * parts. The fixture provides a reset world on the headquarters screen, and restart gives another
 * one whenever a test needs a new size or language. The remaining tests cover loading screens by
 * name and button texts that must fit.
 */
#include "ui/screen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/scene_transition.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/calendar.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/stocks.h"
#include "tests/ui/day_cycle_fixture.h"
#include "ui/calendar_widget.h"
#include "ui/game_messages_presenter.h"
#include "ui/message_dialog.h"
#include "ui/money_counter.h"

namespace vorn::test {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::UiFactory;

class ScreenFrameTest : public DayCycleTest {
protected:
    void SetUp() override {
        DayCycleTest::SetUp();
        GameMessagesPresenter::install();
        restart(1920, 1080);
    }
    void TearDown() override {
        // The presenter and the gallery scene are registered globally, so they are taken out again
        // for the tests that follow. Removing the scene is done after every test, including those
        // that never added it.
        GameMessages::setPresenter({});
        engine::SceneRegistry::remove(std::string(SceneNames::kGallery));
        DayCycleTest::TearDown();
    }
    // A clean world on the headquarters screen, at that window size.
    void restart(int width, int height) {
        // The reset comes first because the UI system, input script and scene belong to the new
        // world. Parts from a frame built earlier must not be used after this call.
        engine::World::reset();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(width, height);
        script = &engine::Input::useScript();
        loadScene(std::string(SceneNames::kHQ));
    }
    static Rect rectOf(GameObject& object) {
        // Positions can be out of date until a layout has run, so each measurement asks for one
        // first.
        engine::UiSystem::layoutNow();
        return UiFactory::rect(object).screenRect();
    }
    static Rect rectOf(const engine::Component& part) { return rectOf(part.gameObject()); }
    static ScreenOptions everything() {
        ScreenOptions options;
        options.goldVisible = true;
        options.budgetVisible = true;
        options.calendar = true;
        options.titleKey = "MAIN_MENU";
        // An empty handler is enough to get a back button; with no handler set, the frame has
        // none.
        options.onBack = [] {};
        return options;
    }
    void tap(engine::Vector2 at) {
        // The click is scheduled for the next frame, and two frames are run so that it is both
        // delivered and handled.
        script->click(engine::Time::frameCount() + 1, at);
        engine::FrameLoop::runFrames(2);
    }

    engine::ScriptedInput* script = nullptr;
};

// Strict comparisons mean that touching edges do not count: spans 0 to 10 and 10 to 20 do not
// overlap, while 0 to 10 and 9 to 20 do.
bool overlaps(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

TEST_F(ScreenFrameTest, PartsSitInTheirCornersAtEveryWindowShape) {
    struct Size {
        int width, height;
    };
    // A wide phone and a 4:3 tablet keep the whole reference layout: the screen grows along its longer side.
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2340, 1080}, Size{1024, 768}}) {
        SCOPED_TRACE(size.width);
        restart(size.width, size.height);
        const ScreenParts frame = ScreenFrame::build(everything());
        // The smaller ratio decides, so the whole reference layout fits along the tighter side and
        // the other side has room to spare.
        const float scale = std::min(size.width / ScreenFrame::kReferenceResolution.x,
                                     size.height / ScreenFrame::kReferenceResolution.y);
        // Margins are given in reference units, so they are scaled to pixels before being compared
        // with screen rects. Half a pixel of tolerance absorbs rounding.
        const float margin = Theme::Spacing::screenMargin * scale;
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);

        EXPECT_EQ(rectOf(*frame.ui), (Rect{0, 0, w, h})) << "the screen's own UI fills the window";
        const Rect counter = rectOf(*frame.moneyCounter);
        const Rect calendar = rectOf(*frame.calendar);
        // The text sits inside a bar; the bar is what has to keep the margin, so the parent is
        // measured.
        const Rect title = rectOf(*frame.title->gameObject().parent());
        const Rect back = rectOf(*frame.back);
        EXPECT_NEAR(counter.x, margin, 0.5f);
        EXPECT_NEAR(counter.yMax(), h - margin, 0.5f);
        EXPECT_NEAR(calendar.xMax(), w - margin, 0.5f);
        EXPECT_NEAR(calendar.yMax(), h - margin, 0.5f);
        EXPECT_NEAR(title.center().x, w / 2, 0.5f);
        EXPECT_NEAR(title.yMax(), h - margin, 0.5f);
        EXPECT_NEAR(back.x, margin, 0.5f);
        EXPECT_NEAR(back.y, margin, 0.5f);
        const Rect parts[] = {counter, calendar, title, back};
        // Compares each pair once: four parts give 3 + 2 + 1 = 6 pairs.
        for (size_t i = 0; i < std::size(parts); ++i) {
            for (size_t j = i + 1; j < std::size(parts); ++j) EXPECT_FALSE(overlaps(parts[i], parts[j])) << i << " and " << j;
        }
        EXPECT_EQ(frame.title->text(), Lang::text("MAIN_MENU"));
        ASSERT_NE(frame.camera, nullptr);
        ASSERT_NE(frame.sun, nullptr);
        EXPECT_EQ(frame.camera->backgroundColor, Theme::Light::sky);
        EXPECT_EQ(engine::RenderSettings::ambientLight(), Theme::Light::ambient);
    }
}

TEST_F(ScreenFrameTest, OnlyTheAskedForPartsAreBuilt) {
    ScreenOptions options;
    // A camera is part of the default options, so it has to be switched off explicitly.
    options.camera.reset();
    const ScreenParts frame = ScreenFrame::build(options);
    EXPECT_EQ(GameObject::find("Canvas/Screen"), frame.ui);
    EXPECT_EQ(frame.camera, nullptr);
    EXPECT_EQ(frame.moneyCounter, nullptr);
    EXPECT_EQ(frame.calendar, nullptr);
    EXPECT_EQ(frame.title, nullptr);
    EXPECT_EQ(frame.back, nullptr);
    EXPECT_EQ(GameObject::find("Main Camera"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/Stocks"), nullptr);
}

TEST_F(ScreenFrameTest, CounterShowsTheWalletAndFollowsEveryWrite) {
    Stocks::setGold(75);
    Stocks::setBudget(1200);
    // Leaves the budget at its default, hidden, so the two areas can be told apart.
    ScreenOptions goldOnly;
    goldOnly.goldVisible = true;
    ScreenParts frame = ScreenFrame::build(goldOnly);
    ASSERT_EQ(MoneyCounter::instance, frame.moneyCounter);
    EXPECT_EQ(frame.moneyCounter->goldText->text(), "75");
    EXPECT_TRUE(frame.moneyCounter->goldArea->activeSelf());
    EXPECT_FALSE(frame.moneyCounter->budgetArea->activeSelf()) << "a screen without a running game shows gold only";

    // The first counter goes away with the old world, so the frame is built and assigned again
    // before it is read.
    restart(1920, 1080);
    frame = ScreenFrame::build(everything());
    EXPECT_EQ(frame.moneyCounter->budgetText->text(), "1200");
    // No frame runs between these writes and the checks, so the counter must react to the write
    // itself and not wait for an update.
    Stocks::setBudget(900);
    Stocks::setGold(80);
    EXPECT_EQ(frame.moneyCounter->budgetText->text(), "900");
    EXPECT_EQ(frame.moneyCounter->goldText->text(), "80");
}

TEST_F(ScreenFrameTest, DialogsOpenAboveTheScreenAndTheFrameWidgets) {
    ScreenParts frame = ScreenFrame::build(everything());
    int behindClicks = 0;
    // A button over the whole screen lies under the dialog and counts taps that get past it.
    GameObject* behind = UiFactory::button(*frame.ui, "behind", "label", "x", Theme::primary, Theme::lightText);
    UiFactory::rect(*behind).stretchToParent();
    behind->getComponent<engine::Button>()->addListener([&] { ++behindClicks; });

    frame.calendar->onPassDayClick();
    GameObject* dialog = GameObject::find("Canvas/MessageDialog");
    ASSERT_NE(dialog, nullptr);
    // Built after the dialog opened, yet still under it.
    GameObject* late = UiFactory::image(*frame.ui, "late", Theme::danger);
    UiFactory::rect(*late).stretchToParent();
    for (GameObject* below : {frame.ui, &frame.moneyCounter->gameObject(), &frame.calendar->gameObject(),
                              frame.title->gameObject().parent(), &frame.back->gameObject()}) {
        // Later siblings are drawn on top, so a lower index than the dialog's means lying under
        // it.
        EXPECT_LT(below->siblingIndex(), dialog->siblingIndex()) << below->name();
    }

    engine::FrameLoop::runFrames(30);
    // Read before the tap, because the day passes only once the dialog has been answered.
    const int daysBefore = Calendar::daysLeft();
    tap(rectOf(*dialog->findDescendant("okButton")).center());
    // Leaves time for the question to close, its answer to pass the day and the summary to open.
    engine::FrameLoop::runFrames(30);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(Calendar::daysLeft(), daysBefore - 1) << "the tap reached the dialog's OK";
    EXPECT_NE(GameObject::find("Canvas/DaySummaryDialog"), nullptr) << "the summary follows on the same layer";
}

TEST_F(ScreenFrameTest, ScreensLoadByTheirConstantNames) {
    // A small screen is registered under the gallery's constant name, so the test checks loading
    // by name without depending on the gallery's own contents.
    engine::SceneRegistry::add(std::string(SceneNames::kGallery), [] {
        ScreenOptions options;
        options.titleKey = "MAIN_MENU";
        ScreenFrame::build(options);
    });
    EXPECT_TRUE(SceneTransition::load(SceneNames::kGallery));
    // A load takes effect with the next frame, so the current scene is checked only after one has
    // run.
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(SceneTransition::currentScene(), SceneNames::kGallery);
    EXPECT_NE(GameObject::find("Canvas/Screen"), nullptr);
    EXPECT_NE(GameObject::find("Canvas/titleBar/MAIN_MENU"), nullptr);

    // Roads are numbered from 1 to kRoadCount, so one past the end has no scene: the load is
    // refused and the current screen stays, even after another frame.
    EXPECT_FALSE(SceneTransition::load(SceneNames::road(SceneNames::kRoadCount + 1)));
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(SceneTransition::currentScene(), SceneNames::kGallery);
}

TEST(SceneNamesTest, RoadScenesAreRoadAndTheirNumberAndNoNameRepeats) {
    EXPECT_EQ(SceneNames::road(1), "Road1");
    EXPECT_EQ(SceneNames::road(5), "Road5");
    // A set keeps equal names only once, so its final size equals the fixed names plus the roads
    // only if none of them repeats.
    std::set<std::string> names(SceneNames::kFixed.begin(), SceneNames::kFixed.end());
    for (int road = 1; road <= SceneNames::kRoadCount; ++road) names.insert(SceneNames::road(road));
    EXPECT_EQ(names.size(), SceneNames::kFixed.size() + SceneNames::kRoadCount);
    EXPECT_TRUE(SceneNames::isHub("HQ"));
    EXPECT_TRUE(SceneNames::isHub("Map"));
    EXPECT_FALSE(SceneNames::isHub("City"));
}

TEST_F(ScreenFrameTest, SkipDayButtonHasItsOwnTextThatFitsInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        restart(1920, 1080);
        // The language is chosen before the frame is built, so that the new widgets are created
        // with its texts.
        Lang::setSuffix(language);
        ScreenOptions options;
        options.calendar = true;
        const ScreenParts frame = ScreenFrame::build(options);
        GameObject* button = frame.calendar->gameObject().findDescendant("passDayButton");
        ASSERT_NE(button, nullptr);
        auto* label = button->findDescendant("PASS_DAY_BUTTON")->getComponent<engine::Text>();
        // Read straight from the language data, so a label that merely shows its key would not
        // pass. The check for an empty text stops a missing entry from matching an empty label.
        const std::string expected = Lang::json()["PASS_DAY_BUTTON"][language].str();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(label->text(), expected);
        engine::UiSystem::layoutNow();
        const engine::Vector2 box = UiFactory::rect(label->gameObject()).rect().size();
        // The preferred size is the room the text asks for; if it exceeds the label's own box in
        // either direction, the text does not fit.
        EXPECT_LE(label->preferredWidth(), box.x);
        EXPECT_LE(label->preferredHeight(), box.y);
        // The caption above the days is a whole text too.
        auto* caption = frame.calendar->gameObject().findDescendant("CALENDAR_DAYS_LEFT")->getComponent<engine::Text>();
        EXPECT_EQ(caption->text(), Lang::json()["CALENDAR_DAYS_LEFT"][language].str());
        // For the caption only the height is compared with its box, not the width.
        EXPECT_LE(caption->preferredHeight(), UiFactory::rect(caption->gameObject()).rect().size().y);
    }
}

}  // namespace
}  // namespace vorn::test
