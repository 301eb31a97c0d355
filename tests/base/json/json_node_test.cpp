/*
 * Pins down how JsonNode reads, writes, shares and converts JSON. Text goes through parse into a
 * document, handles taken with [] read or change it, and dump turns it back into text, which most
 * tests compare as a whole. A handle to a member keeps its place in the document, so it sees later
 * writes and may point at something that does not exist yet. The remaining tests cover conversions
 * between types, position and order of members, and the helpers for game rules such as AddValue,
 * SetGetField and FindAtList.
 */
#include "base/json_node.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using vorn::JsonNode;

// A failed parse is recorded with its message, but the test goes on with a default node, so later
// expectations may fail as well.
JsonNode parsed(std::string_view text) {
    auto result = JsonNode::parse(text);
    EXPECT_TRUE(result) << result.error.message;
    return result ? *result.document : JsonNode();
}

TEST(JsonText, ReadsAndWritesBackInOrderInTheInvariantForm) {
    const std::string text =
        R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":2.5,"a":-0.1},"t":"\u015eule \"q\"\n\\","big":16777216,"e":1e+20})";
    const JsonNode doc = parsed(text);
    EXPECT_EQ(doc.dump(), R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":2.5,"a":-0.1},"t":"Şule \"q\"\n\\","big":16777216,"e":1e+20})");
    EXPECT_EQ(doc.keyAt(0), "zeta");
    EXPECT_EQ(doc.keyAt(1), "alpha");
    EXPECT_EQ(doc["t"].str(), "\xC5\x9Eule \"q\"\n\\");
    EXPECT_EQ(parsed(doc.dump(2)).dump(), doc.dump());
}

TEST(JsonText, NumbersAreThirtyTwoBitFloatsThatReadBackExactly) {
    const JsonNode doc = parsed(R"([16777217, 0.1, 3.0, -7, 123456.789, 1.17549435e-38])");
    // 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so it reads as 16777216.
    EXPECT_EQ(doc[0].n(), 16777216.0f);
    EXPECT_EQ(doc[2].dump(), "3");
    EXPECT_EQ(doc[3].str(), "-7");
    for (const JsonNode number : doc) {
        EXPECT_EQ(parsed(number.dump()).n(), number.n()) << number.dump();
    }
    EXPECT_EQ(doc[1].dump(), "0.1");
}

TEST(JsonText, ParseFailuresSayWhatAndWhere) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"{\"a\": 1,\n  \"b\": tru\n}", 2},
        {"[1, 2", 1},
        {"{\"a\": 1} trailing", 1},
        {"{\"a\" 1}", 1},
        {"\n\n[1,,2]", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = JsonNode::parse(c.text);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.message.empty());
        EXPECT_EQ(result.error.line, c.line);
        EXPECT_GE(result.error.column, 1);
    }
    // Input nested this deeply must end in an error instead of using up the stack, while 500
    // levels are still accepted.
    const auto deep = JsonNode::parse(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(deep);
    EXPECT_NE(deep.error.message.find("nested deeper"), std::string::npos);
    EXPECT_TRUE(JsonNode::parse(std::string(500, '[') + std::string(500, ']')));

    // Nothing but whitespace may follow the document, a NUL byte included.
    using namespace std::string_literals;
    // The s suffix keeps the NUL and whatever follows it inside the string; a plain literal would
    // be cut at the first NUL and parse cleanly.
    for (const std::string& text : {"123\0"s, "{}\0"s, "{\"a\": 1}\0{\"b\""s, " [1] \n\0 "s, "\"x\"\0\0"s, "1\0 2"s}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const auto result = JsonNode::parse(text);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.message.empty());
    }
    EXPECT_EQ(JsonNode::parse("12\n\0"s).error.line, 2);
    EXPECT_TRUE(JsonNode::parse(" 123 \r\n\t"));
    EXPECT_FALSE(JsonNode::parse("\"a\0b\""s));

    const auto broken = JsonNode::parse("{\"a\": 1,\n  \"b\": tru\n}");
    // On the second line the t of tru is column 8 and the place right after the u is column 11.
    EXPECT_GE(broken.error.column, 8);  // at or just after the bad literal
    EXPECT_LE(broken.error.column, 11);
}

TEST(JsonReference, WritesThroughMemberHandlesChangeTheDocument) {
    JsonNode doc = parsed(R"({"cities":[{"name":"Ankara","votes":{"AKP":40}}],"daysLeft":30})");
    JsonNode city = doc["cities"][0];
    // Assigning to the result of [] writes into the document, and it works through city because
    // that handle refers to the same nodes.
    city["votes"]["AKP"] = 45;
    city["visited"] = true;
    EXPECT_EQ(doc.dump(), R"({"cities":[{"name":"Ankara","votes":{"AKP":45},"visited":true}],"daysLeft":30})");

    JsonNode days = doc["daysLeft"];
    // The member gets a new value after days was taken. The handle follows the member and not the
    // old value, so it reads 29, and set writes back through it.
    doc["daysLeft"] = 29;
    EXPECT_EQ(days.i(), 29);
    days.set(28);
    EXPECT_EQ(doc["daysLeft"].i(), 28);

    // A named handle re-points on assignment and leaves the document alone.
    days = doc["cities"];
    EXPECT_TRUE(days.isArray());
    EXPECT_EQ(doc["daysLeft"].i(), 28);
}

TEST(JsonReference, MissingMembersReadEmptyAndAreCreatedOnWrite) {
    JsonNode doc = JsonNode::object();
    // Neither a nor b exists, yet the handle remembers the path, which is why it finds "x" once
    // that has been written below.
    const JsonNode missing = doc["a"]["b"];
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.n(), 0.0f);
    EXPECT_EQ(missing.str(), "");
    EXPECT_FALSE(missing.b());
    EXPECT_EQ(doc.dump(), "{}");  // reading created nothing

    doc["a"]["b"] = "x";
    EXPECT_EQ(doc.dump(), R"({"a":{"b":"x"}})");
    EXPECT_TRUE(missing.exists());  // the earlier handle now finds it
    EXPECT_EQ(missing.str(), "x");

    // The member is missing here, and the first add turns it into an array.
    JsonNode later = doc["list"];
    later.add(1);
    later.add("two");
    // The list has two elements, so index 5 puts the 3 at index 2 and leaves no gap.
    doc["list"][5] = 3;  // past the end appends
    EXPECT_EQ(doc["list"].dump(), R"([1,"two",3])");

    doc["k"] = 2;
    doc["k"]["x"] = 1;  // through a number: dropped, the number stays
    EXPECT_EQ(doc["k"].dump(), "2");
}

TEST(JsonReference, AssigningANodeSharesIt) {
    JsonNode doc = JsonNode::object();
    JsonNode list = JsonNode::array();
    // The document and list now share one node, so the add on the next line shows up in the dump.
    doc["parties"] = list;
    list.add("AKP");
    EXPECT_EQ(doc.dump(), R"({"parties":["AKP"]})");

    JsonNode replacement = parsed(R"({"x":1})");
    doc["parties"] = replacement;
    EXPECT_EQ(doc.dump(), R"({"parties":{"x":1}})");
    EXPECT_EQ(list.count(), 1);  // the old list lives on alone

    // A deep copy shares nothing: writing 2 into it leaves the 1 in doc.
    JsonNode copy = doc.deepCopy();
    copy["parties"]["x"] = 2;
    EXPECT_EQ(doc["parties"]["x"].i(), 1);
    EXPECT_EQ(copy["parties"]["x"].i(), 2);
}

TEST(JsonReference, ANodeIsNeverPlacedInsideItself) {
    JsonNode doc = parsed(R"({"a":{"b":[1]}})");
    JsonNode inner = doc["a"]["b"];
    doc["a"]["b"]["x"] = 1;  // an array has no members: dropped
    // This and the next three writes would each put a node beneath itself, and dump could then
    // never finish. They are dropped silently, and the tree stays as it was.
    doc["a"]["self"] = doc;
    doc["a"].add("again", doc["a"]);
    inner.add(doc);
    inner.Insert(0, doc["a"]);
    doc.add("fresh", JsonNode::object());
    // The copy is made before it is linked in, so the fresh member inside it is still empty.
    doc["fresh"]["copy"] = doc.deepCopy();  // a copy is a different tree
    EXPECT_EQ(doc.dump(), R"({"a":{"b":[1]},"fresh":{"copy":{"a":{"b":[1]},"fresh":{}}}})");
}

TEST(JsonAccessTest, PositionalAccessRemovalAndIteration) {
    JsonNode doc = parsed(R"({"a":1,"b":2,"c":3})");
    // An integer index on an object counts members in their order, so 1 is "b"; an index past the
    // end gives a node that does not exist.
    EXPECT_EQ(doc[1].i(), 2);
    EXPECT_FALSE(doc[3].exists());
    EXPECT_EQ(doc.count(), 3);
    EXPECT_EQ(doc.remove("b").i(), 2);
    EXPECT_FALSE(doc.remove("b").exists());
    EXPECT_EQ(doc.dump(), R"({"a":1,"c":3})");

    std::string walked;
    for (auto it = doc.begin(); it != doc.end(); ++it) walked += std::string(it.key()) + (*it).str();
    EXPECT_EQ(walked, "a1c3");

    JsonNode list = parsed("[10,20,30]");
    // Removing the 20 leaves [10,30], so removeAt(0) then returns the 10 and only 30 remains.
    EXPECT_TRUE(list.removeChild(list[1]));
    EXPECT_EQ(list.removeAt(0).i(), 10);
    EXPECT_FALSE(list.removeAt(5).exists());
    EXPECT_EQ(list.dump(), "[30]");
    list.clear();
    EXPECT_EQ(list.dump(), "[]");
}

TEST(JsonAccessTest, LargeObjectsFindEveryMemberAfterChanges) {
    JsonNode doc = JsonNode::object();
    // With 100 members, two removals and a sort shift most positions, and lookups by name must
    // still land on the right value. 100 less 2 leaves 98, and k50 comes first because its -1 is
    // the smallest.
    for (int i = 0; i < 100; ++i) doc["k" + std::to_string(i)] = i;
    doc.remove("k10");
    doc.remove("k0");
    doc["k50"] = -1;
    doc.sort(true);
    EXPECT_EQ(doc.count(), 98);
    EXPECT_FALSE(doc.HasField("k10"));
    for (int i = 1; i < 100; ++i) {
        if (i == 10) continue;
        ASSERT_TRUE(doc.HasField("k" + std::to_string(i))) << i;
        EXPECT_EQ(doc["k" + std::to_string(i)].i(), i == 50 ? -1 : i);
    }
    EXPECT_EQ(doc.keyAt(0), "k50");
    const JsonNode copy = doc.deepCopy();
    EXPECT_EQ(copy["k99"].i(), 99);
}

TEST(JsonValues, ReadingAcrossTypes) {
    const JsonNode doc = parsed(R"({"num":2.5,"text":"7.25","word":"abc","yes":true,"up":"True","obj":{}})");
    // Text that holds a number reads as that number, and other text reads as zero.
    EXPECT_EQ(doc["text"].n(), 7.25f);
    EXPECT_EQ(doc["word"].n(), 0.0f);
    EXPECT_EQ(doc["num"].str(), "2.5");
    EXPECT_EQ(doc["yes"].str(), "true");
    // The text "True" counts as true despite its capital letter, and a number other than zero does
    // too.
    EXPECT_TRUE(doc["up"].b());
    EXPECT_TRUE(doc["num"].b());
    EXPECT_EQ(doc["obj"].str(), "");
}

TEST(JsonValues, IntegerViewRoundsHalvesToEven) {
    // Halves go to the even neighbour: 1.5 and 2.5 both become 2, and -3.5 becomes -4. A value
    // beyond the int range, such as 1e10, stops at 2147483647.
    const struct {
        float value;
        int expected;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-0.4f, 0}, {2.6f, 3}, {-3.5f, -4}, {1e10f, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(JsonNode(c.value).i(), c.expected) << c.value;
    // Text is read as a number first and rounded after that, so 7.6 gives 8.
    EXPECT_EQ(JsonNode("7.6").i(), 8);
}

TEST(JsonRules, IsTrueComparesTypeAndValue) {
    const JsonNode doc = parsed(R"({"flag":true,"off":false,"one":1,"tag":"CHP","oneText":"1"})");
    EXPECT_TRUE(doc.isTrue("flag"));
    EXPECT_FALSE(doc.isTrue("off"));
    // Without a second argument only a real boolean true passes; the number 1 does not count.
    EXPECT_FALSE(doc.isTrue("one"));
    EXPECT_FALSE(doc.isTrue("missing"));
    EXPECT_TRUE(doc.isTrue("one", 1));
    EXPECT_TRUE(doc.isTrue("one", 1.0f));
    // The types have to agree, so the text "1" does not equal the number 1, nor the other way
    // round below.
    EXPECT_FALSE(doc.isTrue("oneText", 1));
    EXPECT_TRUE(doc.isTrue("tag", "CHP"));
    EXPECT_FALSE(doc.isTrue("one", "1"));
}

TEST(JsonRules, AddValueAndSetGetField) {
    JsonNode doc = parsed(R"({"budget":100,"name":"x"})");
    // A number is added to, giving 100 + 25.5 = 125.5; the text "x" is replaced by the 3, and a
    // missing member starts at the added value.
    doc.AddValue("budget", 25.5f);
    doc.AddValue("name", 3);
    doc.AddValue("fresh", -2);
    EXPECT_EQ(doc.dump(), R"({"budget":125.5,"name":3,"fresh":-2})");

    JsonNode stats = doc.SetGetField("stats");
    stats["wins"] = 1;
    // The default applies only when the member is missing, so 99 is ignored and the object with
    // wins is returned.
    EXPECT_EQ(doc.SetGetField("stats", 99).dump(), R"({"wins":1})");
    EXPECT_EQ(doc.SetGetField("level", 2).i(), 2);
    EXPECT_EQ(doc.SetGetField("speed", 1.5f).n(), 1.5f);
    EXPECT_TRUE(doc.SetGetField("on", true).b());
    EXPECT_EQ(doc.SetGetField("leaderName", "Ada").str(), "Ada");
    EXPECT_EQ(doc.SetGetField("leaderName", "Other").str(), "Ada");
    EXPECT_EQ(doc.dump(), R"({"budget":125.5,"name":3,"fresh":-2,"stats":{"wins":1},"level":2,"speed":1.5,"on":true,"leaderName":"Ada"})");

    JsonNode lazy = doc["inner"]["deep"];
    // The call creates inner and deep on the way, stores the 0 and returns a handle to it, through
    // which set makes it 4.
    lazy.SetGetField("count", 0).set(4);
    EXPECT_EQ(doc["inner"].dump(), R"({"deep":{"count":4}})");
}

TEST(JsonRules, VectorsFromMembers) {
    const JsonNode doc = parsed(R"({"px":1,"pz":3})");
    const auto v = doc.GetVector3("px", "py", "pz");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 3.0f);
    engine::Vector3 kept(7, 8, 9);
    // GetVector3 above reads the missing py as 0, whereas SetHasField leaves a component without a
    // member as it was, so y stays 8.
    doc.SetHasField("px", "py", "pz", kept);
    EXPECT_EQ(kept.x, 1.0f);
    EXPECT_EQ(kept.y, 8.0f);
    EXPECT_EQ(kept.z, 3.0f);
}

TEST(JsonRules, RandomDrawsWithAndWithoutBounds) {
    // A fixed seed makes the draws repeat from run to run, so the check for a value above one half
    // cannot fail by chance.
    engine::Random::seed(42);
    const JsonNode none = JsonNode::object();
    const JsonNode bounds = parsed(R"({"min":2.5,"max":5.5})");
    bool sawAboveHalf = false;
    for (int n = 0; n < 200; ++n) {
        const float r = none.rand();
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
        sawAboveHalf |= r > 0.5f;
        EXPECT_EQ(none.randInt(), 0);
        const float b = bounds.rand();
        EXPECT_GE(b, 2.5f);
        EXPECT_LE(b, 5.5f);
        const int k = bounds.randInt();  // min 2.5 rounds to 2, max 5.5 to 6
        // The rounded upper bound 6 is itself not drawn, so whole numbers end at 5.
        EXPECT_GE(k, 2);
        EXPECT_LE(k, 5);
    }
    EXPECT_TRUE(sawAboveHalf);
}

TEST(JsonRules, ListMembership) {
    const JsonNode numbers = parsed("[1, 2.6, \"4\"]");
    EXPECT_TRUE(numbers.containsAtList(1));
    // Numbers are compared by their rounded integer, so 2.6 matches 3; the text "4" is matched by
    // text only.
    EXPECT_TRUE(numbers.containsAtList(3));
    EXPECT_FALSE(numbers.containsAtList(4));
    EXPECT_TRUE(numbers.containsAtList("4"));
    EXPECT_FALSE(numbers.containsAtList("1"));

    const std::vector<std::string> allowed = {"red", "blue"};
    // Every element has to be among the allowed texts. Repeats are fine and an empty list passes,
    // but a number in the list or an object in its place fails.
    EXPECT_TRUE(parsed(R"(["red","blue","red"])").containsAtList(allowed));
    EXPECT_FALSE(parsed(R"(["red","green"])").containsAtList(allowed));
    EXPECT_FALSE(parsed(R"(["red",1])").containsAtList(allowed));
    EXPECT_TRUE(parsed("[]").containsAtList(allowed));
    EXPECT_FALSE(parsed(R"(["red"])").containsAtList(std::vector<std::string>{}));
    EXPECT_FALSE(parsed(R"({"a":"red"})").containsAtList(allowed));

    const JsonNode leaders = parsed(R"([{"tag":"A","n":1},{"n":2},{"tag":"B","n":3},{"tag":"B","n":4}])");
    // The first match wins, so n is 3 and not 4, and the element without a tag is passed over.
    EXPECT_EQ(leaders.FindAtList("tag", "B")["n"].i(), 3);
    EXPECT_FALSE(leaders.FindAtList("tag", "C").exists());
}

TEST(JsonRules, SortAndInsert) {
    JsonNode doc = parsed(R"({"a":10,"b":30,"c":20})");
    // false sorts from large to small and true from small to large; members keep their names, so
    // lookup by name still works.
    doc.sort(false);
    EXPECT_EQ(doc.dump(), R"({"b":30,"c":20,"a":10})");
    EXPECT_EQ(doc["a"].i(), 10);
    doc.sort(true);
    EXPECT_EQ(doc.dump(), R"({"a":10,"c":20,"b":30})");

    JsonNode list = parsed("[3,1,2,1]");
    list.sort(true);
    EXPECT_EQ(list.dump(), "[1,1,2,3]");
    list.Insert(0, JsonNode(0));
    // After the 0 went in front the list is [0,1,1,2,3], so index 2 falls between the two ones;
    // index 99 below appends.
    list.Insert(2, JsonNode("x"));
    list.Insert(99, JsonNode(9));
    EXPECT_EQ(list.dump(), R"([0,1,"x",1,2,3,9])");
}

TEST(JsonRules, ColorFromHexText) {
    const engine::Color orange = JsonNode("FF8000").color();
    EXPECT_EQ(orange, engine::Color::fromBytes(255, 128, 0, 255));
    // Digits after the sixth are ignored: EE would be 238, but alpha stays 255.
    EXPECT_EQ(JsonNode("0a0bffEE").color(), engine::Color::fromBytes(10, 11, 255, 255));
    // The same reading as the dialogs' HexToColor: a text that is not six hex digits is white.
    EXPECT_EQ(JsonNode("FFzz").color(), engine::Color::white());
    EXPECT_EQ(JsonNode("#FF8000").color(), orange);
}

}  // namespace
