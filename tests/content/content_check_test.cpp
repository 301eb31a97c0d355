/*
 * Damages a private copy of the shipped content in one way at a time and checks that checkContent
 * names the file, the place and the fault. The untouched copy must give no message, which makes it
 * the baseline for the broken ones. Further tests cover a syntax error's position and language
 * keys that appear in source code. The last two call the key scanner and the line counter directly
 * on strings, without touching the disk.
 */
#include "tools/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/content_json_reader.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using vorn::tools::checkContent;
using vorn::tools::ContentCheckOptions;

namespace {

// A writable copy of the shipped content, broken one way per test.
class ContentCheckTest : public ::testing::Test {
public:  // the breakage table below edits the copy through these
    // The random number in the folder name keeps test processes that run at the same time out of
    // each other's copies. The shipped files are read from the source tree and stay unchanged.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vorn-content-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        fs::copy(fs::path(VORN_SOURCE_DIR) / "content", dir_ / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path content() const { return dir_ / "content"; }

    // Reads a file of the copy, lets the change work on the parsed document and writes it back.
    // The input stream is a temporary that closes at the end of its statement, before the output
    // stream truncates the same file. ordered_json keeps the keys in their order, so apart from
    // layout just the intended change differs. The file has to exist and parse, or the parse
    // throws.
    void edit(const std::string& file, const std::function<void(ordered_json&)>& change) {
        ordered_json doc = ordered_json::parse(std::ifstream(content() / file));
        change(doc);
        std::ofstream(content() / file) << doc.dump(1);
    }

    std::vector<std::string> problems(const fs::path& sources = {}) { return checkContent({content(), sources}); }

    // Looks for a part of a line rather than a whole one, and ignores other lines, since one
    // breakage may lead to several messages.
    static bool reported(const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Puts the messages into the failure output, so a wrong or reworded one can be read there.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }

    fs::path dir_;
};

TEST_F(ContentCheckTest, ShippedContentHasNoProblem) {
    auto lines = problems();
    EXPECT_TRUE(lines.empty()) << joined(lines);
}

// One row of the table: a label for the trace, the damage to do, and a piece of the message it
// must cause. The damage gets the fixture itself, so it can edit JSON or delete files under
// content().
struct Breakage {
    const char* name;
    std::function<void(ContentCheckTest&)> apply;
    const char* expected;
};

TEST_F(ContentCheckTest, EachKindOfProblemIsReported) {
    // Each case starts from a fresh copy so one breakage cannot hide another.
    const std::vector<Breakage> cases = {
        {"missing section", [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d.erase("scoreData"); }); },
         "ContentsData.json: scoreData: missing section"},
        {"missing parameter",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["commonParams"].erase("totalDays"); }); },
         "ContentsData.json: commonParams.totalDays: missing"},
        {"wrong kind", [](auto& t) { t.edit("Map.json", [](auto& d) { d["cities"]["ANKARA"]["road"] = "1"; }); },
         "Map.json: cities.ANKARA.road: should be an integer, is string"},
        {"shares off 100",
         [](auto& t) {
             t.edit("Map.json", [](auto& d) {
                 // Adds to the present share instead of setting a fixed one, so a sum of 100
                 // becomes 100.5 whatever İSTANBUL's figures are. The word template is needed
                 // because d has a deduced type, which makes get a dependent name.
                 d["cities"]["İSTANBUL"]["votes"]["BYP"] =
                     d["cities"]["İSTANBUL"]["votes"]["BYP"].template get<double>() + 0.5;
             });
         },
         "Map.json: cities.İSTANBUL.votes: shares sum to 100.5, not 100"},
        {"party used, not defined",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["cities"]["VAN"]["votes"]["XYZ"] = 0; }); },
         "party tag \"XYZ\" is not defined in ContentsData.json"},
        {"ruling party not defined",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["commonParams"]["firstRulerParty"] = "NOPE"; }); },
         "commonParams.firstRulerParty: party tag \"NOPE\" is not defined"},
        {"unknown rival strategy",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["commonParams"]["rivalStrategy"] = "clever"; }); },
         "commonParams.rivalStrategy: must be \"random\" or \"targeted\""},
        {"text missing a language", [](auto& t) { t.edit("Lang.json", [](auto& d) { d["BACK"].erase("en"); }); },
         "Lang.json: BACK: no \"en\" text"},
        {"placeholder beyond the arguments",
         [](auto& t) { t.edit("Lang.json", [](auto& d) { d["SURVEY_MESSAGE"]["en"] = "Survey {0} for {1}?"; }); },
         "Lang.json: SURVEY_MESSAGE.en: uses {1} but is given 1 argument(s)"},
        {"languages disagree on placeholders",
         [](auto& t) {
             // The new Turkish text uses just {0}, while the English one keeps its own, different
             // set. Both are valid alone; the comparison between them is what fails.
             t.edit("Lang.json", [](auto& d) { d["DONATION_MESSAGE"]["tr"] = "{0} bağış yapmak istiyor."; });
         },
         "Lang.json: DONATION_MESSAGE: \"tr\" and \"en\" use different placeholders"},
        {"content key without text",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["mapMenu"][0]["title"] = "MAP_MENU_NOT_THERE"; }); },
         "Map.json: mapMenu[0].title: language key \"MAP_MENU_NOT_THERE\" has no text in Lang.json"},
        {"map menu action the map does not know",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["mapMenu"][1]["action"] = "teleport"; }); },
         "Map.json: mapMenu[1].action: unknown action \"teleport\""},
        {"map menu price that is not a number",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["mapMenu"][0]["price"] = "sixty"; }); },
         "Map.json: mapMenu[0].price: must be a number"},
        {"missing picture", [](auto& t) { fs::remove(t.content() / "assets/party-icons/dorvela.png"); },
         "resource assets/party-icons/dorvela.png does not exist"},
        {"missing furniture thumbnail",
         [](auto& t) { fs::remove(t.content() / "assets/Interiors/Desks/modern_thumb.png"); },
         "interiors.baskan.desk: resource assets/Interiors/Desks/modern_thumb.png does not exist"},
        {"missing bus paint of a party",
         [](auto& t) { fs::remove(t.content() / "assets/Vehicles/Bus/Skins/klp_night_thumb.png"); },
         "parties.KLP.busSkins: resource assets/Vehicles/Bus/Skins/klp_night_thumb.png does not exist"},
        {"missing colour table", [](auto& t) { fs::remove(t.content() / "assets/ColorTables/Hair.json"); },
         "resource assets/ColorTables/Hair.json does not exist"},
        {"missing song", [](auto& t) { fs::remove(t.content() / "mp3/bereket_yolu.mp3"); },
         "parties.BYP.songs: resource mp3/bereket_yolu.mp3 does not exist"},
        {"road traffic too thin to recycle",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["miniGames"]["visit"]["levels"][1]["traffic"] = 2; }); },
         "miniGames.visit.levels[1].traffic: must be at least 3"},
        {"rival party without a bus skin",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["parties"]["AUP"]["skins"] = ordered_json::array(); }); },
         "parties.AUP.skins: no bus skin with a \"texture\" for the rival's bus"},
        {"bus skin outside the resources",
         [](auto& t) {
             // A path that climbs out of the content folder is refused by its form, so the message
             // differs from the "does not exist" of a missing file.
             t.edit("ContentsData.json", [](auto& d) { d["parties"]["KLP"]["skins"][0]["texture"] = "../../secret"; });
         },
         "parties.KLP.skins[0].texture: not a plain resource name"},
        {"too few ideology icons",
         [](auto& t) {
             t.edit("ContentsData.json", [](auto& d) {
                 // Erasing from index 9 to the end leaves icons 0 to 8, nine in number and one
                 // short of the minimum of 10.
                 auto& icons = d["ideology"]["icons"];
                 icons.erase(icons.begin() + 9, icons.end());
             });
         },
         "ideology.icons: has 9 icons, at least 10 are needed"},
        {"a penalty series of no kicks",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["miniGames"]["penalty"]["levels"][0]["kicks"] = 0; }); },
         "miniGames.penalty.levels[0].kicks: must be at least 1"},
        {"a law of no taps",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["miniGames"]["law"]["levels"][2]["clickCount"] = 0; }); },
         "miniGames.law.levels[2].clickCount: must be at least 1"},
        {"level key missing",
         [](auto& t) {
             // Removing the key must give "missing", unlike the row above that sets it to 0 and
             // gets a range message.
             t.edit("ContentsData.json", [](auto& d) { d["miniGames"]["law"]["levels"][0].erase("clickCount"); });
         },
         "miniGames.law.levels[0].clickCount: missing"},
        {"drive levels short of the map",
         [](auto& t) { t.edit("ContentsData.json", [](auto& d) { d["miniGames"]["visit"]["levels"].erase(5); }); },
         "miniGames.visit.levels: has 5 levels, the map's cities go up to level 6"},
        {"city without an outline",
         [](auto& t) { t.edit("geometry/provinces.json", [](auto& d) { d["provinces"].erase("KİLİS"); }); },
         "geometry/provinces.json: provinces: no outline for the city KİLİS"},
        {"free building without a price",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["cityItemsDialog"][0].erase("price"); }); },
         "Map.json: cityItemsDialog[0].price: missing"},
        {"building action without a price",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["cityItemsActions"]["park"]["actions"][3].erase("price"); }); },
         "Map.json: cityItemsActions.park.actions[3].price: missing"},
        {"random event kind missing",
         [](auto& t) { t.edit("Map.json", [](auto& d) { d["RandomEvents"]["events"].erase(3); }); },
         "RandomEvents.events: no \"flood\" event"},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already made one copy before the test body, so it is removed first.
        // SetUp picks a new folder name and overwrites dir_: called before TearDown, it would
        // leave the old copy on disk and the fresh one would be deleted. The last case's copy is
        // removed by the framework's own TearDown.
        TearDown();
        SetUp();
        c.apply(*this);
        auto lines = problems();
        // An expectation rather than an assertion, so the remaining cases still run after a
        // failure.
        EXPECT_TRUE(reported(lines, c.expected)) << "expected: " << c.expected << "\ngot:\n" << joined(lines);
    }
}

TEST_F(ContentCheckTest, SyntaxErrorNamesLineAndColumn) {
    std::ofstream(content() / "Lang.json") << "{\n  \"version\": 1,\n  \"ÇIK\": [1, 2\n}\n";
    auto lines = problems();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(reported(lines, "Lang.json:4:1: syntax error")) << joined(lines);
}

TEST_F(ContentCheckTest, KeysPassedToLookupsInSourcesNeedTexts) {
    // Lies inside dir_ beside the content, so TearDown removes it too.
    fs::path sources = dir_ / "src";
    fs::create_directories(sources / "campaign");
    fs::create_directories(sources / "tests");
    // Holds one key that has a text and one that has none, through two different lookup calls. The
    // temporary stream closes at the end of the statement, so the text is on disk before the check
    // reads it. The message names the file relative to the sources folder.
    std::ofstream(sources / "campaign" / "map_screen.cpp")
        << "void f() {\n  Lang::text(\"OK\", {});\n  MessageDialog::show(\"MAP_ONLY_IN_CODE\", nullptr);\n}\n";
    // Its key has no text either; it goes unreported because the file is under tests.
    std::ofstream(sources / "tests" / "lang_test.cpp") << "Lang::text(\"DELIBERATELY_MISSING\");\n";
    auto lines = problems(sources);
    EXPECT_TRUE(reported(lines, "campaign/map_screen.cpp: language key \"MAP_ONLY_IN_CODE\" has no text"))
        << joined(lines);
    EXPECT_FALSE(reported(lines, "\"OK\""));
    EXPECT_FALSE(reported(lines, "DELIBERATELY_MISSING")) << "tests may look up missing keys on purpose";
}

TEST(LanguageKeysInSource, FindsUpperSnakeFirstArgumentsOfTheLookups) {
    struct Case {
        const char* source;
        std::vector<std::string> keys;
    };
    // Spaces or a line break may stand between the bracket and the key. The call name must match
    // as a whole: flang is not lang, and a bare show does not count although a bare ask does. A
    // variable, an expression such as prefix + "X", or a text with lower-case letters yields no
    // key.
    const std::vector<Case> cases = {
        {"Lang::text(\"DAY_SUMMARY_DAYS_LEFT\", {days})", {"DAY_SUMMARY_DAYS_LEFT"}},
        {"label.lang( \"BACK\" ); text.langTag(\"MAP\");", {"BACK", "MAP"}},
        {"MessageDialog::show(\"CONGRATS_LAW_PASSED\"); MessageDialog::ask(\"PASS_DAY_MESSAGE\", cb);",
         {"CONGRATS_LAW_PASSED", "PASS_DAY_MESSAGE"}},
        {"ask(\n    \"NOT_ENOUGH_GOLD\", done)", {"NOT_ENOUGH_GOLD"}},
        {"Lang::text(key); Lang::text(\"lowercase\"); flang(\"NOT_A_LOOKUP\"); Lang::text(prefix + \"X\")", {}},
        {"Lang::text(\"Mixed_Case\"); show(\"MAIN_MENU\")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(vorn::tools::languageKeysInSource(c.source), c.keys);
    }
}

TEST(LineAndColumn, CountsCharactersNotBytes) {
    std::string text = "{\n  \"şehir\": x";
    size_t offset = text.find('x');
    auto [line, column] = vorn::tools::lineAndColumn(text, offset);
    EXPECT_EQ(line, 2u);
    EXPECT_EQ(column, 12u);
}

}  // namespace
