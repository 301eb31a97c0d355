// The documents the game ships with read as documents with the sections the rules expect.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/json_node.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// emptiness before parsing.
std::string readContent(const std::string& name) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedDocuments, ParseWithVersionsAndSections) {
    const struct {
        const char* file;
        // For Lang.json this is the version field again, so that file is checked for nothing
        // beyond it.
        const char* section;
    } cases[] = {{"ContentsData.json", "commonParams"}, {"Map.json", "cities"}, {"Lang.json", "version"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readContent(c.file);
        ASSERT_FALSE(text.empty());
        const auto parsed = vorn::JsonNode::parse(text);
        // Stops the test on a failed parse, since parsed.document is dereferenced below.
        ASSERT_TRUE(parsed) << parsed.error.message << " line " << parsed.error.line;
        EXPECT_TRUE(parsed.document->HasField("version"));
        EXPECT_TRUE(parsed.document->HasField(c.section));
    }
}

}  // namespace
