// The server reads every request's JSON before it checks any bound but the body's size, so its
// cost must grow with the text alone: a flat object's throughput stays level from 25,000 to
// 200,000 members (a quadratic member lookup would show as an eightfold drop).
#include <benchmark/benchmark.h>

#include <string>

#include "server/bounded_json.h"

namespace {

std::string flatObject(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += "\"m" + std::to_string(i) + "\":0,";
    return text + "\"userIdDB\":1}";
}

void BM_ReadFlatObject(benchmark::State& state) {
    const std::string text = flatObject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vorn::server::Document document;
        auto result = vorn::server::readJson(text, vorn::server::kMaxRequestDepth, document,
                                             vorn::server::NulInTexts::Refuse);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFlatObject)->Arg(25000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
