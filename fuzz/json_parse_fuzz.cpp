// Any text given to the JSON document reader; what it accepts must write back to a text that
// reads as the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "state/json_node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = vorn::JsonNode::parse(text);
    if (!parsed) return 0;
    const std::string written = parsed.document->dump();
    auto again = vorn::JsonNode::parse(written);
    if (!again || again.document->dump() != written) std::abort();
    return 0;
}
