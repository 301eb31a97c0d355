/*
 * Checks the life of game objects and components: the order of their hooks, activity, parenting,
 * lookup, copying and destruction. Most tests attach a Recorder, which writes "label:hook" entries
 * into the fixture's journal, then change the tree or run frames and compare the journal with the
 * expected order. Adding to an active object wakes and enables a component at once, while start
 * and update wait for a frame. Destruction comes in two forms, at the end of the frame or
 * immediately, and handles tell when their object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "world_fixture.h"

using engine::FrameLoop;
using engine::GameObject;
using engine::Handle;
using engine_test::Journal;
using engine_test::Recorder;

namespace {

// Gives these tests a suite name of their own; journal comes from the base fixture.
class ObjectTree : public engine_test::WorldTest {};

TEST_F(ObjectTree, AwakeAndEnableAtAddStartBeforeFirstUpdateOnTheNextFrame) {
    GameObject* object = GameObject::create("A");
    object->addComponent<Recorder>(&journal, "a");
    // Both entries are there before a frame has run, so they come from addComponent itself.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"a:awake", "a:enable"}));
    FrameLoop::runFrames(1);
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(ObjectTree, ComponentAddedDuringUpdateStartsOnTheFollowingFrame) {
    struct Spawner : engine::Component {
        Journal* journal = nullptr;
        Recorder* spawned = nullptr;
        void update() override {
            // Adds its Recorder once, in the middle of the update walk of the first frame. The new
            // component must not be picked up by that same walk.
            if (!spawned) spawned = gameObject().addComponent<Recorder>(journal, "late-comer");
        }
    };
    GameObject* object = GameObject::create("A");
    auto* spawner = object->addComponent<Spawner>();
    // Set after adding, but still in time: this component reads it in update, which waits for the
    // next frame.
    spawner->journal = &journal;
    FrameLoop::runFrames(1);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->updates, 0);
    EXPECT_EQ(journal.count("late-comer:start"), 0);
    FrameLoop::runFrames(1);
    EXPECT_EQ(journal.count("late-comer:start"), 1);
    EXPECT_EQ(spawner->spawned->updates, 1);
}

TEST_F(ObjectTree, BuilderDefersAwakeUntilTheWholeTreeExists) {
    Recorder* child = nullptr;
    {
        // While this scope is open, hooks are held back; they run when it closes at the brace
        // below.
        engine::World::BuildScope build;
        GameObject* parent = GameObject::create("Parent");
        parent->addComponent<Recorder>(&journal, "parent");
        GameObject* c = GameObject::create("Child", parent);
        child = c->addComponent<Recorder>(&journal, "child");
        // Changed after addComponent. Had awake run on adding, the journal would hold the old
        // label "child".
        child->label_ = "child-configured";
        EXPECT_TRUE(journal.entries().empty());
    }
    // Parents first; the child's awake sees the builder's settings.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"parent:awake", "parent:enable",
                                                           "child-configured:awake", "child-configured:enable"}));
}

TEST_F(ObjectTree, BuiltTreeAwakensParentsFirstAndIsDestroyedChildrenFirst) {
    GameObject* parent = nullptr;
    {
        engine::World::BuildScope build;
        parent = GameObject::create("Parent");
        GameObject* child = GameObject::create("Child", parent);
        // Added in the opposite order to the tree, so the check shows that waking follows the
        // hierarchy and not the order of adding.
        child->addComponent<Recorder>(&journal, "child");  // attached before the parent's
        parent->addComponent<Recorder>(&journal, "parent");
    }
    EXPECT_LT(journal.indexOf("parent:awake"), journal.indexOf("child:awake"));
    // Leaves just the teardown entries for the exact comparison.
    journal.clear();
    parent->destroyImmediate();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"child:disable", "child:destroy", "parent:disable",
                                                           "parent:destroy"}));
}

TEST_F(ObjectTree, ObjectsMadeByDestroyHooksDuringASceneChangeAreTornDownToo) {
    struct Spawning : engine::Component {
        Journal* journal = nullptr;
        void onDestroy() override {
            // Runs while the old scene is being torn down, so the orphan appears after the
            // teardown has begun and must still be caught by it.
            GameObject::create("Orphan")->addComponent<Recorder>(journal, "orphan");
        }
    };
    // The new scene is empty, so a component counted afterwards could only be a leftover of the
    // old one.
    engine::SceneRegistry::add("Empty", [] {});
    GameObject::create("Spawner")->addComponent<Spawning>()->journal = &journal;
    engine::SceneManager::load("Empty");
    FrameLoop::runFrames(2);
    EXPECT_EQ(journal.count("orphan:destroy"), 1);
    EXPECT_EQ(GameObject::find("Orphan", true), nullptr);
    EXPECT_EQ(engine::World::current().componentCount(), 0);
    // The registry is not part of the scene, so the entry is taken out by hand.
    engine::SceneRegistry::remove("Empty");
}

TEST_F(ObjectTree, InactiveObjectAwakensOnFirstActivationAndDeactivationDisablesTheSubtree) {
    GameObject* parent = GameObject::create("Parent");
    parent->setActive(false);
    GameObject* child = GameObject::create("Child", parent);
    child->addComponent<Recorder>(&journal, "child");
    EXPECT_TRUE(journal.entries().empty());
    // The child's own flag stays on; it is the parent's state that keeps it from being active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->setActive(true);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"child:awake", "child:enable"}));
    parent->setActive(false);
    EXPECT_EQ(journal.entries().back(), "child:disable");
    // No frame ran while the child was active, so an update counted here would have come from a
    // disabled component.
    FrameLoop::runFrames(2);
    EXPECT_EQ(journal.count("child:update"), 0);
}

TEST_F(ObjectTree, MovingUnderAnInactiveParentDisablesAndMovingOutEnablesAgain) {
    GameObject* hidden = GameObject::create("Hidden");
    hidden->setActive(false);
    GameObject* item = GameObject::create("Item");
    GameObject* leaf = GameObject::create("Leaf", item);
    leaf->addComponent<Recorder>(&journal, "leaf");
    // Drops the first awake and enable. This also makes the awake count at the end speak for the
    // copy alone.
    journal.clear();

    // The Recorder sits one level below the moved object, so the change of state has to travel
    // down the subtree.
    item->setParent(hidden);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"leaf:disable"}));
    hidden->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    hidden->setActive(false);
    // Leaving for the root lifts the hidden parent's influence, which enables the leaf again
    // without a second awake.
    item->setParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"leaf:disable", "leaf:enable", "leaf:disable",
                                                           "leaf:enable"}));
    GameObject* copy = GameObject::instantiate(*item, hidden);
    EXPECT_FALSE(copy->findChild("Leaf")->activeInHierarchy());
    EXPECT_EQ(journal.count("leaf:awake"), 0);  // the copy waits for its first activation
}

TEST_F(ObjectTree, DestroyIsDeferredAndHandlesReadAsGoneAfterwards) {
    GameObject* parent = GameObject::create("Parent");
    GameObject* child = GameObject::create("Child", parent);
    auto* recorder = child->addComponent<Recorder>(&journal, "child");
    // Handles are used because the raw pointers may not be touched once the objects are destroyed.
    Handle<GameObject> parentHandle = parent;
    Handle<GameObject> childHandle = child;
    Handle<Recorder> recorderHandle = recorder;

    struct DestroyInUpdate : engine::Component {
        Handle<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void update() override {
            if (!victim) return;
            victim->destroy();
            // Right after destroy the handle still reads as alive and the object reports that it
            // is on its way out.
            sawVictimAfterDestroy = static_cast<bool>(victim) && victim->isDestroying();
        }
    };
    auto* killer = GameObject::create("Killer")->addComponent<DestroyInUpdate>();
    killer->victim = parentHandle;

    FrameLoop::runFrames(1);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    // The frame's end removes the whole subtree: the child and its component go with the parent,
    // and their hooks ran once.
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_TRUE(parentHandle.isGone());
    EXPECT_EQ(journal.count("child:disable"), 1);
    EXPECT_EQ(journal.count("child:destroy"), 1);
    EXPECT_EQ(GameObject::find("Parent", true), nullptr);
}

TEST_F(ObjectTree, DestroyImmediateDetachesNowAndRunsTheHooksOnce) {
    GameObject* parent = GameObject::create("Parent");
    GameObject* child = GameObject::create("Child", parent);
    child->addComponent<Recorder>(&journal, "child");
    Handle<GameObject> handle = child;
    child->destroyImmediate();
    EXPECT_FALSE(handle);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(journal.count("child:destroy"), 1);
    // The object is already freed, so the pointer is cleared rather than left dangling.
    child = nullptr;
    // A frame's end follows, where waiting destructions are carried out; this object must not be
    // among them a second time.
    FrameLoop::runFrames(1);
    EXPECT_EQ(journal.count("child:destroy"), 1);
}

TEST_F(ObjectTree, DestroyingOthersInsideUpdateNeitherSkipsNorRepeatsAnyone) {
    // Each object destroys its right neighbour immediately; the walk must stay sound.
    struct Neighbour : engine::Component {
        // A handle, because the neighbour may have been destroyed by the time this is read.
        Handle<GameObject> next;
        int* updates = nullptr;
        void update() override {
            ++*updates;
            if (next) next->destroyImmediate();
        }
    };
    int updates = 0;
    std::vector<Neighbour*> all;
    for (int i = 0; i < 6; ++i) {
        auto* n = GameObject::create("N" + std::to_string(i))->addComponent<Neighbour>();
        n->updates = &updates;
        // Links the object before to this one, so the last has no neighbour to destroy.
        if (!all.empty()) all.back()->next = &n->gameObject();
        all.push_back(n);
    }
    FrameLoop::runFrames(1);
    // N0 kills N1, N2 kills N3, N4 kills N5.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(GameObject::roots().size(), 3u);
    // The three survivors' handles now point at destroyed objects and read as empty, so each just
    // counts itself: 3 + 3 = 6.
    FrameLoop::runFrames(1);
    EXPECT_EQ(updates, 6);
}

TEST_F(ObjectTree, FindsByNameByPathAndByTypeIncludingInactive) {
    GameObject* canvas = GameObject::create("Canvas");
    GameObject* panel = GameObject::create("Panel", canvas);
    GameObject* ok = GameObject::create("OK", panel);
    ok->setTag("button");
    auto* recorder = ok->addComponent<Recorder>(nullptr, "ok");
    // Hides the button through its parent: OK stays active itself but not in the hierarchy.
    panel->setActive(false);

    struct Case {
        const char* path;
        bool includeInactive;
        GameObject* expected;
    };
    // A plain name matches at any depth, so "OK" is found. A path with slashes has to start at a
    // root, so "Panel/OK" finds nothing, and an empty step as in "Canvas//OK" matches nothing
    // either. A leading slash is accepted.
    const Case cases[] = {
        {"Canvas/Panel/OK", true, ok},  {"Canvas/Panel/OK", false, nullptr},
        {"/Canvas/Panel", true, panel}, {"OK", true, ok},
        {"OK", false, nullptr},         {"Canvas", false, canvas},
        {"Canvas//OK", true, nullptr},  {"Canvas/Missing", true, nullptr},
        {"Panel/OK", true, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameObject::find(c.path, c.includeInactive), c.expected) << c.path << " " << c.includeInactive;
    }
    // Here the path starts below the canvas, so "Panel/OK" does match. These three lookups also
    // reach inactive objects without being asked to.
    EXPECT_EQ(canvas->findChild("Panel/OK"), ok);
    EXPECT_EQ(canvas->transform().find("Panel/OK"), &ok->transform());
    EXPECT_EQ(canvas->findDescendant("OK"), ok);
    EXPECT_EQ(canvas->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(canvas->getComponentInChildren<Recorder>(true), recorder);
    EXPECT_EQ(canvas->getComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::findObjectOfType<Recorder>(true), recorder);
    EXPECT_EQ(GameObject::findWithTag("button", true), ok);
    EXPECT_EQ(GameObject::findWithTag("button"), nullptr);
    // The search upwards begins at the object itself, which carries the Recorder.
    EXPECT_EQ(ok->getComponentInParent<Recorder>(), recorder);
}

TEST_F(ObjectTree, ChildrenKeepTheirOrderAndSiblingIndexMoves) {
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("A", root);
    GameObject* b = GameObject::create("B", root);
    GameObject* c = GameObject::create("C", root);
    EXPECT_EQ(b->siblingIndex(), 1);
    c->setAsFirstSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, a, b}));
    // An index past the end is taken as the last place: c, a, b becomes a, b, c.
    c->setSiblingIndex(99);
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{a, b, c}));
    a->setAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{b, c, a}));
}

TEST_F(ObjectTree, ParentCannotMoveBelowItsOwnDescendant) {
    // Must exist before the refused call, or the message would be missed.
    engine::LogCapture log;
    GameObject* a = GameObject::create("A");
    GameObject* b = GameObject::create("B", a);
    a->setParent(b);
    // The move would have made a loop in the tree. It is dropped whole, so both links stay as they
    // were.
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.contains("setParent refused"));
}

struct Pointing : engine::Component {
    Handle<GameObject> target;
    int value = 0;
    // Called on the copy. For a target inside the copied tree the map gives its counterpart, for
    // one outside it gives the target back. Without this the copy would go on pointing into the
    // original. value needs no line here, as it is copied with the component.
    void onCloned(const engine::CloneMap& map) override { target = map.map(target); }
};

TEST_F(ObjectTree, InstantiateMakesAnIndependentDeepCopy) {
    GameObject* original = GameObject::create("Item");
    original->setTag("item");
    original->transform().setLocalPosition({1, 2, 3});
    GameObject* label = GameObject::create("Label", original);
    label->setActive(false);
    auto* pointing = original->addComponent<Pointing>();
    pointing->target = label;
    pointing->value = 7;
    GameObject* outside = GameObject::create("Outside");
    // Sits on an inactive child and points out of the tree, so the copy is tested one level down
    // and with a target that has no counterpart.
    auto* outer = label->addComponent<Pointing>();
    outer->target = outside;

    GameObject* copy = GameObject::instantiate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(copy->tag(), "item");
    EXPECT_EQ(copy->transform().localPosition(), (engine::Vector3{1, 2, 3}));
    GameObject* copiedLabel = copy->findChild("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, label);
    EXPECT_FALSE(copiedLabel->activeSelf());

    auto* copiedPointing = copy->getComponent<Pointing>();
    ASSERT_NE(copiedPointing, nullptr);
    EXPECT_EQ(copiedPointing->value, 7);
    EXPECT_EQ(copiedPointing->target.get(), copiedLabel);               // inside: retargeted
    EXPECT_EQ(copiedLabel->getComponent<Pointing>()->target.get(), outside);  // outside: kept

    // Changes to the copy's component, transform and child must not show in the original, nor may
    // destroying the original take the copy along.
    copiedPointing->value = 9;
    copy->transform().setLocalPosition({5, 5, 5});
    copiedLabel->setName("Changed");
    EXPECT_EQ(pointing->value, 7);
    EXPECT_EQ(original->transform().localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(label->name(), "Label");
    original->destroyImmediate();
    EXPECT_TRUE(copy->isAlive());
    EXPECT_EQ(copy->childCount(), 1);
}

TEST_F(ObjectTree, DisablingAComponentStopsItsUpdatesButNotItsRoutines) {
    GameObject* object = GameObject::create("A");
    auto* recorder = object->addComponent<Recorder>(&journal, "a");
    int ticks = 0;
    // The pointer is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object.
    auto ticker = [](int* t) -> engine::Routine {
        while (true) {
            ++*t;
            co_await engine::WaitForNextFrame{};
        }
    };
    recorder->startRoutine(ticker(&ticks));
    FrameLoop::runFrames(1);
    recorder->setEnabled(false);
    EXPECT_EQ(journal.entries().back(), "a:disable");
    FrameLoop::runFrames(3);
    EXPECT_EQ(recorder->updates, 1);
    // 1 on starting, 1 in the first frame and 3 while disabled make 5 ticks, against a single
    // update.
    EXPECT_EQ(ticks, 5);
    recorder->setEnabled(true);
    EXPECT_EQ(journal.entries().back(), "a:enable");
}

TEST_F(ObjectTree, ComponentDestroyRemovesOnlyThatComponentAtTheEndOfTheFrame) {
    GameObject* object = GameObject::create("A");
    auto* first = object->addComponent<Recorder>(&journal, "first");
    object->addComponent<Recorder>(&journal, "second");
    first->destroy();
    // Still 2: the destroyed component stays listed until the frame ends.
    EXPECT_EQ(object->getComponents<Recorder>().size(), 2u);
    FrameLoop::runFrames(1);
    EXPECT_EQ(object->getComponents<Recorder>().size(), 1u);
    EXPECT_EQ(object->getComponent<Recorder>()->label_, "second");
    EXPECT_EQ(journal.count("first:destroy"), 1);
    EXPECT_EQ(journal.count("second:destroy"), 0);
}

TEST_F(ObjectTree, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : engine::Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    engine::LogCapture log;
    // Created ahead of the good object, so the error comes before the good one's turn in the
    // update walk.
    GameObject::create("Bad")->addComponent<Faulty>();
    auto* good = GameObject::create("Good")->addComponent<Recorder>(nullptr, "good");
    FrameLoop::runFrames(2);
    // One update per frame: the error neither ended the first frame early nor kept the second from
    // running.
    EXPECT_EQ(good->updates, 2);
    EXPECT_TRUE(log.contains("update failed on 'Bad': boom"));
}

}  // namespace
