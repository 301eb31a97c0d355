// One headless frame of a busy scene: 2000 objects with an update component, 500 tweens.
#include <benchmark/benchmark.h>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform().setLocalEulerAngles({0, angle, 0});
    }
};

void buildScene(int objects, int tweens) {
    engine::World::reset();
    engine::GameObject* root = engine::GameObject::create("Root");
    engine::GameObject* group = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Groups of ten under a parent, so world maths walk a real hierarchy.
        if (i % 10 == 0) group = engine::GameObject::create("Group" + std::to_string(i / 10), root);
        engine::GameObject* object = engine::GameObject::create("Object" + std::to_string(i), group);
        object->addComponent<Spinner>();
        if (i < tweens) {
            engine::Tweens::localMoveY(*object, 1.0f, 0.5f + 0.001f * i).setLoops(-1, engine::LoopType::Yoyo);
        }
    }
    engine::FrameLoop::runFrames(2);  // starts done, tweens under way
}

void BM_HeadlessFrame(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        engine::FrameLoop::step(1.0f / 60.0f);
    }
    state.counters["components"] = engine::World::current().componentCount();
    state.counters["tweens"] = engine::TweenManager::instance().activeCount();
    engine::World::reset();
}
BENCHMARK(BM_HeadlessFrame)->Args({2000, 500})->Args({200, 50})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
