// Cost of the durable preferences store: every write is a committed, synced transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/sqlite_prefs_store.h"

namespace {

// Times writes, reads and lookups of an absent key on a store kept in a temporary folder. Each
// benchmark call builds its own ScratchStore, so no keys carry over from one to the next.
struct ScratchStore {
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        store = std::make_unique<engine::SqlitePrefsStore>(dir / "prefs.sqlite");
    }
    ~ScratchStore() {
        // Closed by hand because members are destroyed only after this body, which would delete
        // the folder under an open store.
        store.reset();
        // With an error code remove_all reports failure instead of throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::SqlitePrefsStore> store;
};

void BM_PrefsWriteString(benchmark::State& state) {
    ScratchStore scratch;
    const std::string value(static_cast<size_t>(state.range(0)), 'v');
    int i = 0;
    // Keys wrap at 64: the 65th write goes to key0 again, so later writes replace values rather
    // than add keys.
    for (auto _ : state) scratch.store->setString("key" + std::to_string(i++ % 64), value);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsWriteString)->Arg(64)->Arg(4096)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);

void BM_PrefsReadString(benchmark::State& state) {
    ScratchStore scratch;
    const std::string value(static_cast<size_t>(state.range(0)), 'v');
    // Fills every key the timed loop asks for, so no read falls back to a missing value.
    for (int k = 0; k < 64; ++k) scratch.store->setString("key" + std::to_string(k), value);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->getString("key" + std::to_string(i++ % 64)));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsReadString)->Arg(64)->Arg(4096)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);

void BM_PrefsReadMissing(benchmark::State& state) {
    ScratchStore scratch;
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->getInt("absent", -1));
}
BENCHMARK(BM_PrefsReadMissing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
