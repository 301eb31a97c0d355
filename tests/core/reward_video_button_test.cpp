/*
 * Runs simulated frames and checks when a rewarded-video button accepts presses. The tests build
 * their buttons before the ads manager exists, then create it with settings whose fill rate
 * decides whether a video loads. Running frames moves both the loading and the component's
 * periodic check forward, and the outcome is read from the button's interactable flag.
 */
#include "ads_manager_fixture.h"
#include "core/ads_manager.h"
#include "core/reward_video_button.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"

namespace ads_test {
namespace {

class RewardVideoButtonTest : public AdsManagerTest {};

using vorn::AdsManager;
using vorn::RewardVideoButton;

// Needs a Canvas object in the scene, because the result of find is dereferenced.
engine::Button* videoButton(const char* name) {
    engine::GameObject* canvas = engine::GameObject::find("Canvas");
    engine::GameObject* object =
        engine::UiFactory::button(*canvas, name, "Label", "Watch", engine::Color::white(), engine::Color::black());
    object->addComponent<RewardVideoButton>();
    return object->getComponent<engine::Button>();
}

// Frames from the moment a video is ready until the button takes presses.
int framesUntilEnabled(engine::Button& button, int maxFrames) {
    int frames = 0;
    // The cap ends the wait for a button that stays disabled; the caller then gets maxFrames back.
    while (!button.interactable && frames < maxFrames) {
        engine::FrameLoop::runFrames(1);
        ++frames;
    }
    return frames;
}

TEST_F(RewardVideoButtonTest, VideoButtonStaysDisabledUntilAVideoHasLoadedAndEnablesWithinASecond) {
    engine::Button* button = videoButton("WatchVideo");
    AdsManager::create(*host, ads);
    while (!AdsManager::isRewardedReady()) {
        EXPECT_FALSE(button->interactable);
        engine::FrameLoop::runFrames(1);
        ASSERT_LT(engine::Time::realtimeSinceStartup(), 5.0f) << "no video ever loaded";
    }
    // At 60 frames per second, a check that has just missed the video comes round again 60 frames
    // later, so 61 leaves one frame to spare.
    const int frames = framesUntilEnabled(*button, 120);
    EXPECT_TRUE(button->interactable);
    EXPECT_LE(frames, 61);  // asked once per second of real time
}

TEST_F(RewardVideoButtonTest, VideoButtonNeverEnablesWhileNoVideoFills) {
    useSettings(R"("fillRate": 0)");
    engine::Button* button = videoButton("WatchVideo");
    start();
    seconds(5.0f);
    EXPECT_FALSE(button->interactable);
}

TEST_F(RewardVideoButtonTest, RestartAllDisablesEveryVideoButtonIncludingHiddenOnes) {
    useSettings(R"("osprey": {"fillRate": 0})");  // one network, so using its video leaves none
    engine::Button* shown = videoButton("Shown");
    engine::Button* hidden = videoButton("Hidden");
    start();
    seconds(1.5f);
    ASSERT_TRUE(shown->interactable);
    ASSERT_TRUE(hidden->interactable);
    // The later restart must also disable a button whose object is inactive.
    hidden->gameObject().setActive(false);

    // The video is used: nothing is ready until the next one has loaded.
    AdsManager::showRewarded([](bool) {});
    RewardVideoButton::restartAll();
    EXPECT_FALSE(shown->interactable);
    EXPECT_FALSE(hidden->interactable);
    // Two more frames give the restarted check a chance to run while no video is ready.
    engine::FrameLoop::runFrames(2);
    EXPECT_FALSE(shown->interactable);

    watchToEndAndClose();
    seconds(1.5f);
    EXPECT_TRUE(shown->interactable);
    EXPECT_FALSE(hidden->interactable);  // its check starts when it is shown
    hidden->gameObject().setActive(true);
    EXPECT_LE(framesUntilEnabled(*hidden, 120), 61);
    EXPECT_TRUE(hidden->interactable);
}

}  // namespace
}  // namespace ads_test
