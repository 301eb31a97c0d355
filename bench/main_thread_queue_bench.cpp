// Cost of posting and draining main-thread work, the path every network completion takes.
#include <benchmark/benchmark.h>

#include "engine/core/main_thread_queue.h"

static void BM_PostAndDrain(benchmark::State& state) {
    auto& queue = engine::MainThreadQueue::instance();
    int counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) queue.post([&counter] { ++counter; });
        queue.drain();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(64);

BENCHMARK_MAIN();
