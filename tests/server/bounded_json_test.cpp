// Reading outside JSON: nesting bounded before anything is built, nothing after the document
// but whitespace, large objects built whole and in order.
#include <gtest/gtest.h>

#include <string>

#include "server/bounded_json.h"

namespace vorn::server {
namespace {

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ReadJson, RefusesNestingPastTheBoundAndNothingElse) {
    Document out;
    EXPECT_EQ(readJson(nested(8), 8, out), JsonReadResult::Ok);
    EXPECT_EQ(readJson(nested(9), 8, out), JsonReadResult::TooDeep);
    EXPECT_EQ(readJson("{\"a\":{\"b\":[1]}}", 3, out), JsonReadResult::Ok);
    EXPECT_EQ(readJson("{\"a\":{\"b\":[1]}}", 2, out), JsonReadResult::TooDeep);
    // Deep enough to overflow the stack of any recursive step that followed.
    std::string hostile = "{\"userIdDB\":1,\"permanent\":{\"a\":" + nested(200000) + "}}";
    EXPECT_EQ(readJson(hostile, kMaxRequestDepth, out), JsonReadResult::TooDeep);
    // Unclosed nesting is refused the same way, without reading to the end.
    EXPECT_EQ(readJson(std::string(200000, '['), kMaxRequestDepth, out), JsonReadResult::TooDeep);
}

TEST(ReadJson, AcceptsOnlyWhitespaceAfterTheDocument) {
    struct Case {
        std::string text;
        JsonReadResult expected;
    };
    const Case cases[] = {
        {"{\"a\":1}", JsonReadResult::Ok},
        {" \t\r\n{\"a\":1} \n", JsonReadResult::Ok},
        {std::string("123\0", 4), JsonReadResult::Invalid},
        {std::string("{\"a\":1}\0{\"b\":2}", 15), JsonReadResult::Invalid},
        {std::string("{\"a\":\"x\0y\"}", 11), JsonReadResult::Invalid},
        {"{\"a\":1} x", JsonReadResult::Invalid},
        {"{\"a\":1}{}", JsonReadResult::Invalid},
        {"{\"a\":1", JsonReadResult::Invalid},
        {"", JsonReadResult::Invalid},
        {"1e999", JsonReadResult::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Document out;
        EXPECT_EQ(readJson(c.text, kMaxRequestDepth, out), c.expected);
    }
}

// Requests go to stores that cannot all hold a NUL; texts stored earlier read back as written.
TEST(ReadJson, AnEscapedNulIsRefusedInRequestsAndKeptInStoredTexts) {
    for (const std::string text : {"{\"a\":\"x\\u0000y\"}", "{\"x\\u0000\":1}", "[\"\\u0000\"]"}) {
        SCOPED_TRACE(text);
        Document out;
        EXPECT_EQ(readJson(text, kMaxRequestDepth, out, NulInTexts::Refuse), JsonReadResult::HoldsNul);
        ASSERT_EQ(readJson(text, kMaxRequestDepth, out), JsonReadResult::Ok);
        EXPECT_NE(out.dump().find("\\u0000"), std::string::npos);
    }
    Document out;
    EXPECT_EQ(readJson("{\"a\":\"\\u0001\"}", kMaxRequestDepth, out, NulInTexts::Refuse), JsonReadResult::Ok);
}

TEST(ReadJson, BuildsLargeObjectsWholeInOrderWithTheLastValueOfARepeatedName) {
    constexpr int kMembers = 300000;
    std::string text = "{";
    for (int i = 0; i < kMembers; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"m7\":\"again\",\"last\":[true,null,2.5,-3,18446744073709551615]}";
    Document out;
    ASSERT_EQ(readJson(text, kMaxRequestDepth, out), JsonReadResult::Ok);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(kMembers) + 1);
    auto it = out.begin();
    EXPECT_EQ(it.key(), "m0");
    EXPECT_EQ(std::next(it, 7).key(), "m7");
    EXPECT_EQ(out["m7"], "again");
    EXPECT_EQ(out["m299999"], 299999);
    EXPECT_EQ(out["last"].dump(), "[true,null,2.5,-3,18446744073709551615]");

    // A small object keeps the same rule without an index.
    ASSERT_EQ(readJson("{\"b\":1,\"a\":2,\"b\":3}", kMaxRequestDepth, out), JsonReadResult::Ok);
    EXPECT_EQ(out.dump(), "{\"b\":3,\"a\":2}");
}

}  // namespace
}  // namespace vorn::server
