// Language texts filled with arguments: the first line of the input is the translation, each
// further line one argument (a leading "i", "f" or "d" reads the rest as a number, else text).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "state/lang.h"

namespace {

vorn::FormatArg argument(std::string_view line) {
    const std::string rest(line.substr(line.empty() ? 0 : 1));
    const char kind = line.empty() ? 's' : line[0];
    char* end = nullptr;
    if (kind == 'i') return vorn::FormatArg(std::strtoll(rest.c_str(), &end, 10));
    if (kind == 'f') return vorn::FormatArg(std::strtof(rest.c_str(), &end));
    if (kind == 'd') return vorn::FormatArg(std::strtod(rest.c_str(), &end));
    return vorn::FormatArg(std::string(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::setQuiet(true);
        vorn::Lang::setSuffix("en");
        return true;
    }();
    (void)ready;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t cut = all.find('\n');
    const std::string_view pattern = all.substr(0, cut);
    std::vector<vorn::FormatArg> args;
    while (cut != std::string_view::npos && args.size() < 16) {
        const std::size_t next = all.find('\n', cut + 1);
        args.push_back(argument(all.substr(cut + 1, next == std::string_view::npos ? next : next - cut - 1)));
        cut = next;
    }
    // The fuzzed text lives under a key of its own, in a document of its own.
    const std::string key = "FUZZ_KEY";
    vorn::JsonNode doc = vorn::JsonNode::object();
    vorn::JsonNode entry = vorn::JsonNode::object();
    entry["en"] = std::string(pattern);
    doc[key] = entry;
    vorn::Lang::setJson(doc);
    vorn::Lang::text(key, args);
    vorn::Lang::text(key);
    vorn::Lang::text(pattern, args);
    return 0;
}
