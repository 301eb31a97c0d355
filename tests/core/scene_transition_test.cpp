/*
 * Checks what a scene change and a pause do to tweens, scaled time and audio. The fixture
 * registers two scenes with one root object each, so finding or missing a root tells which scene
 * is loaded. A load is only requested during a frame and carried out at its end, which is why the
 * tests run a frame before they look at the new scene. The audio handler is shared state and is
 * cleared in teardown, before the world is reset.
 */
#include <gtest/gtest.h>

#include "core/scene_transition.h"
#include "core/time_manager.h"
#include "engine/core/audio_pause.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using engine::FrameLoop;
using engine::GameObject;
using engine::Time;
using vorn::SceneTransition;
using vorn::TimeManager;

namespace {

class SceneTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::SceneRegistry::add("Map", [] { GameObject::create("MapRoot"); });
        engine::SceneRegistry::add("HQ", [] { GameObject::create("HQRoot"); });
        engine::SceneManager::loadNow("Map");
    }
    void TearDown() override {
        engine::SceneRegistry::remove("Map");
        engine::SceneRegistry::remove("HQ");
        engine::AudioPause::setHandler(nullptr);
        engine::AudioPause::setPaused(false);
        engine::World::reset();
    }
};

TEST_F(SceneTransitionTest, KillsTweensWithoutCompletingResetsTimeScaleAndLoadsAtTheEndOfTheFrame) {
    GameObject* kept = GameObject::create("Kept");
    // The tweened object survives the scene change, so the tweens end because the transition kills
    // them and not because their target is gone.
    kept->dontDestroyOnLoad();
    bool completed = false;
    bool realCompleted = false;
    auto scaled = engine::Tweens::localMoveX(*kept, 10.0f, 1.0f).onComplete([&] { completed = true; });
    // A real-time tween ignores the time scale, so the two tweens together show that both kinds
    // are killed.
    auto real = engine::Tweens::scale(*kept, 3.0f, 1.0f).setRealTime().onComplete([&] { realCompleted = true; });
    FrameLoop::runFrames(10);
    const float xWhenLoaded = kept->transform().localPosition().x;
    // Leaves the clock stopped, so the scale of 1 checked later can only come from the transition.
    TimeManager::scale(0.0f);

    struct Switcher : engine::Component {
        std::string sceneSeenAfterLoad;
        int workAfterLoad = 0;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            // Loading from inside an update shows the delay: the lines after it still run, and the
            // current scene is still "Map".
            SceneTransition::load("HQ");
            ++workAfterLoad;
            sceneSeenAfterLoad = SceneTransition::currentScene();
        }
    };
    auto* switcher = GameObject::create("Switcher")->addComponent<Switcher>();
    switcher->gameObject().dontDestroyOnLoad();
    FrameLoop::runFrames(1);

    EXPECT_EQ(switcher->workAfterLoad, 1);
    EXPECT_EQ(switcher->sceneSeenAfterLoad, "Map");
    EXPECT_EQ(SceneTransition::currentScene(), "HQ");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(scaled.isActive());
    EXPECT_FALSE(real.isActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(realCompleted);
    // Completing the tween would have jumped x to 10; killing it leaves x where it was.
    EXPECT_FLOAT_EQ(kept->transform().localPosition().x, xWhenLoaded);
    EXPECT_EQ(GameObject::find("MapRoot", true), nullptr);
    EXPECT_NE(GameObject::find("HQRoot"), nullptr);
}

TEST_F(SceneTransitionTest, AnUnknownSceneIsRefusedAndTheScreenKeepsRunning) {
    GameObject* kept = GameObject::create("Kept");
    bool completed = false;
    auto tween = engine::Tweens::localMoveX(*kept, 10.0f, 0.5f).onComplete([&] { completed = true; });
    // The scale of 0.5 has to outlive the refused load, which shows that a refusal comes before
    // anything is reset.
    TimeManager::scale(0.5f);
    EXPECT_FALSE(SceneTransition::load("Road9"));
    FrameLoop::runFrames(1);
    EXPECT_EQ(SceneTransition::currentScene(), "Map");
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(tween.isActive());
    // At half speed 70 frames make about 70 / 60 * 0.5 = 0.58 seconds, just past the tween's 0.5.
    FrameLoop::runFrames(70);
    EXPECT_TRUE(completed);
}

TEST_F(SceneTransitionTest, PauseFreezesScaledTimeAndAudioResumeRestoresBoth) {
    std::vector<bool> audioCalls;
    engine::AudioPause::setHandler([&](bool paused) { audioCalls.push_back(paused); });
    // Drops whatever was reported while the handler was being set, so the list holds the pause and
    // the resume alone.
    audioCalls.clear();

    TimeManager::pause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioPause::paused());
    const float before = Time::time();
    FrameLoop::runFrames(30);
    EXPECT_EQ(Time::time(), before);

    TimeManager::pause(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioPause::paused());
    EXPECT_EQ(audioCalls, (std::vector<bool>{true, false}));

    TimeManager::scale(0.5f);
    FrameLoop::runFrames(60);
    // 60 frames are one real second, which half speed turns into 0.5; the paused frames added
    // nothing to it.
    EXPECT_NEAR(Time::time() - before, 0.5f, 1e-4f);
}

TEST(AudioPauseDefault, IsSilentWithoutAHandler) {
    engine::AudioPause::setHandler(nullptr);
    TimeManager::pause(true);
    EXPECT_TRUE(engine::AudioPause::paused());
    TimeManager::pause(false);
    EXPECT_FALSE(engine::AudioPause::paused());
}

}  // namespace
