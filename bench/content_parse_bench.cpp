// Start-up's cost of reading a stored content document: decrypting a 500 KB envelope and
// parsing it, and the rules' member lookups on a big object afterwards.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/encryption.h"
#include "base/json_node.h"

namespace {

constexpr std::size_t kTarget = 500 * 1024;

// The shipped content document repeated under numbered keys up to 500 KB, or a generated
// one of the same shape when the content folder is not there.
const std::string& contentText() {
    static const std::string text = [] {
        std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/ContentsData.json");
        std::stringstream read;
        read << in.rdbuf();
        std::string part = read.str();
        if (part.empty() || !vorn::JsonNode::parse(part)) {
            part = "{\"commonParams\":{\"totalDays\":60,\"maxVotesLimit\":72.5},\"levels\":[";
            for (int i = 0; i < 400; ++i) {
                part += "{\"level\":" + std::to_string(i) + ",\"price\":" + std::to_string(i * 125) +
                        ",\"currency\":\"gold\",\"name\":\"\xC3\x87\x61ml\xC4\xB1\x63\x61\",\"time\":" +
                        std::to_string(i * 0.25) + "},";
            }
            part += "{}]}";
        }
        std::string doc = "{\"version\":1";
        for (int i = 0; doc.size() < kTarget; ++i) doc += ",\"part" + std::to_string(i) + "\":" + part;
        return doc + "}";
    }();
    return text;
}

void BM_DecryptAndParse(benchmark::State& state) {
    const std::string envelope = vorn::Encryption::Encrypt(contentText());
    for (auto _ : state) {
        const auto result = vorn::JsonNode::parse(vorn::Encryption::Decrypt(envelope));
        benchmark::DoNotOptimize(result.document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contentText().size()));
}

void BM_Parse(benchmark::State& state) {
    for (auto _ : state) {
        const auto result = vorn::JsonNode::parse(contentText());
        benchmark::DoNotOptimize(result.document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contentText().size()));
}

void BM_Dump(benchmark::State& state) {
    const vorn::JsonNode doc = *vorn::JsonNode::parse(contentText()).document;
    for (auto _ : state) benchmark::DoNotOptimize(doc.dump());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contentText().size()));
}

// A rules-style read of one member by key on an object of 100 members.
void BM_MemberLookup(benchmark::State& state) {
    vorn::JsonNode cities = vorn::JsonNode::object();
    for (int i = 0; i < 100; ++i) cities["city" + std::to_string(i)]["votes"] = i;
    int i = 0;
    const std::string names[] = {"city3", "city47", "city99", "city60"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cities[names[i++ & 3]]["votes"].n());
    }
}

BENCHMARK(BM_DecryptAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberLookup);

}  // namespace

BENCHMARK_MAIN();
