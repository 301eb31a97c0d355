// Any text given to the JSON document reader; what it accepts must write back to a text that
// reads as the same document. Numbers are 32-bit floats, so the first write may normalise
// ("-0" reads back as 0, 1e-50 as 0); from then on writing and reading must be stable.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = vorn::JsonNode::parse(text);
    if (!parsed) return 0;
    auto once = vorn::JsonNode::parse(parsed.document->dump());
    if (!once) std::abort();
    const std::string written = once.document->dump();
    auto again = vorn::JsonNode::parse(written);
    if (!again || again.document->dump() != written) std::abort();
    return 0;
}
