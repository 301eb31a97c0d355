/*
 * Drives scene changes through whole frames and checks when the switch happens, what survives it
 * and what is refused. The fixture registers two builders that make one root object apiece; the
 * second also counts its builds and attaches a recorder that writes to the journal. Tests enter a
 * scene at once with loadNow, then ask for another with load, whose effect shows after a frame has
 * run. TearDown takes both names out of the registry before the world is reset.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "world_fixture.h"

using engine::FrameLoop;
using engine::GameObject;
using engine::SceneManager;
using engine::SceneRegistry;

namespace {

class Scenes : public engine_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneRegistry::add("First", [] { GameObject::create("FirstRoot"); });
        // Captures the fixture to reach secondBuilds and journal, so this builder must not stay
        // registered once the fixture is gone.
        SceneRegistry::add("Second", [this] {
            ++secondBuilds;
            GameObject* root = GameObject::create("SecondRoot");
            root->addComponent<engine_test::Recorder>(&journal, "second");
        });
    }
    void TearDown() override {
        SceneRegistry::remove("First");
        SceneRegistry::remove("Second");
        WorldTest::TearDown();
    }
    int secondBuilds = 0;
};

TEST_F(Scenes, LoadRequestedInACallbackTakesEffectAtTheEndOfThatFrame) {
    ASSERT_TRUE(SceneManager::loadNow("First"));
    struct Loader : engine::Component {
        std::vector<std::string> seen;
        bool requested = false;
        void update() override {
            // The loader outlives the switch; without this flag its next update would request the
            // scene again and build it a second time.
            if (requested) return;
            requested = true;
            SceneManager::load("Second");
            // Work after the request still runs against the old scene.
            seen.push_back(SceneManager::activeSceneName());
            seen.push_back(GameObject::find("FirstRoot") ? "first root present" : "first root gone");
        }
    };
    GameObject* loaderObject = GameObject::create("Loader");
    loaderObject->dontDestroyOnLoad();
    auto* loader = loaderObject->addComponent<Loader>();
    FrameLoop::runFrames(1);
    EXPECT_EQ(loader->seen, (std::vector<std::string>{"First", "first root present"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(GameObject::find("FirstRoot", true), nullptr);
    EXPECT_NE(GameObject::find("SecondRoot"), nullptr);
    EXPECT_EQ(GameObject::find("Loader"), loaderObject);
    EXPECT_EQ(secondBuilds, 1);
    // The new scene's objects awoke at the load and start on the next frame.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"second:awake", "second:enable"}));
    FrameLoop::runFrames(1);
    EXPECT_EQ(journal.count("second:start"), 1);
}

TEST_F(Scenes, LoadingDestroysTheOldSceneButKeepsObjectsMarkedToSurvive) {
    ASSERT_TRUE(SceneManager::loadNow("Second"));
    GameObject* kept = GameObject::create("Kept");
    GameObject* keptChild = GameObject::create("KeptChild", kept);
    kept->dontDestroyOnLoad();
    engine::LogCapture log;
    // Called on a child, this logs a complaint, but the child still counts as kept because its
    // parent was marked above.
    keptChild->dontDestroyOnLoad();
    EXPECT_TRUE(log.contains("not a root object"));
    EXPECT_TRUE(keptChild->keptAcrossLoads());

    SceneManager::load("First");
    FrameLoop::runFrames(1);
    EXPECT_EQ(journal.count("second:destroy"), 1);
    EXPECT_EQ(GameObject::find("Kept/KeptChild"), keptChild);
    EXPECT_NE(GameObject::find("FirstRoot"), nullptr);
}

TEST_F(Scenes, RoutinesOfKeptObjectsRunOnAcrossALoadAndTheOthersStop) {
    ASSERT_TRUE(SceneManager::loadNow("First"));
    struct Host : engine::Component {};
    // The counter is a parameter, which the coroutine frame copies; a capture would live in the
    // lambda object instead and could dangle.
    auto ticker = [](int* ticks) -> engine::Routine {
        while (true) {
            co_await engine::WaitForNextFrame{};
            ++*ticks;
        }
    };
    int keptTicks = 0;
    int sceneTicks = 0;
    GameObject* kept = GameObject::create("Kept");
    kept->dontDestroyOnLoad();
    kept->addComponent<Host>()->startRoutine(ticker(&keptTicks));
    GameObject::create("Local")->addComponent<Host>()->startRoutine(ticker(&sceneTicks));
    FrameLoop::runFrames(2);
    SceneManager::load("Second");
    FrameLoop::runFrames(3);
    // One tick per frame: 2 before the request and 3 after it give 5. The local host gets the same
    // 2 plus the frame that ends in the load.
    EXPECT_EQ(keptTicks, 5);
    EXPECT_EQ(sceneTicks, 3);  // the frame of the load still ran it
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsAtTheLoad) {
    ASSERT_TRUE(SceneManager::loadNow("First"));
    FrameLoop::runFrames(30);
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
    SceneManager::load("Second");
    FrameLoop::runFrames(1);
    // The load comes at the end of the frame, so the level clock reads zero until another frame
    // advances it.
    EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.0f);
    FrameLoop::runFrames(6);
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.1f, 1e-4f);
    // Total time is not restarted: 30 + 1 frames of 1/60 s, then 6 more, which are the 0.1 s.
    EXPECT_NEAR(engine::Time::time(), 31.0f / 60.0f + 0.1f, 1e-4f);
}

TEST_F(Scenes, AnUnknownSceneIsRefusedAndChangesNothing) {
    ASSERT_TRUE(SceneManager::loadNow("First"));
    engine::LogCapture log;
    EXPECT_FALSE(SceneManager::load("Nowhere"));
    FrameLoop::runFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_TRUE(log.contains("scene not registered: \"Nowhere\""));
}

TEST_F(Scenes, TheLastRequestOfAFrameWins) {
    ASSERT_TRUE(SceneManager::loadNow("First"));
    SceneManager::load("Second");
    // Replaces the pending request instead of queueing behind it, so the builder of Second never
    // runs.
    SceneManager::load("First");
    EXPECT_EQ(SceneManager::pendingSceneName(), "First");
    FrameLoop::runFrames(1);
    EXPECT_EQ(secondBuilds, 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_TRUE(SceneManager::pendingSceneName().empty());
}

}  // namespace
