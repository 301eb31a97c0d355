/*
 * Checks reading a JSON settings file: dotted keys, typed getters with defaults, error positions
 * and the shared current instance. Settings come either from a file in a temporary folder or
 * straight from text with a source name. A missing file or a value of the wrong type falls back to
 * the caller's default, whereas text that is not a valid JSON object throws SettingsError.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "tests/engine/platform/temp_dir.h"

using engine::Settings;
using engine::SettingsError;

namespace {

TEST(Settings, MissingFileMeansAllDefaults) {
    vorn_test::TempDir dir;
    // The folder is missing as well as the file, and loading must still succeed with nothing set.
    const Settings settings = Settings::load(dir / "nowhere" / "settings.json");
    EXPECT_FALSE(settings.has("backend"));
    EXPECT_EQ(settings.getString("backend.baseUrl", "https://fallback/"), "https://fallback/");
    EXPECT_EQ(settings.getInt("port", 8080), 8080);
    EXPECT_TRUE(settings.getBool("flag", true));
    EXPECT_EQ(settings.getFloat("ratio", 0.5f), 0.5f);
}

TEST(Settings, TypedValuesAndNestedKeys) {
    vorn_test::TempDir dir;
    const auto file = dir / "settings.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << R"({
        "backend": {"baseUrl": "https://example.test/api/", "port": 8443},
        "cipher": {"key": "Qm9n"},
        "verbose": true,
        "scale": 1.25,
        "wholeAsFloat": 3
    })";
    const Settings settings = Settings::load(file);
    EXPECT_EQ(settings.source(), file);
    EXPECT_EQ(settings.getString("backend.baseUrl"), "https://example.test/api/");
    EXPECT_EQ(settings.getInt("backend.port"), 8443);
    EXPECT_EQ(settings.getString("cipher.key"), "Qm9n");
    EXPECT_TRUE(settings.getBool("verbose"));
    EXPECT_EQ(settings.getFloat("scale"), 1.25f);
    EXPECT_EQ(settings.getFloat("wholeAsFloat"), 3.0f);
    EXPECT_TRUE(settings.has("backend"));
    EXPECT_FALSE(settings.has("backend.missing"));
    // "verbose" is a boolean, so the path cannot go deeper; the lookup has to answer false rather
    // than throw.
    EXPECT_FALSE(settings.has("verbose.deeper"));
}

// Nothing is converted: 1 is not a boolean, "5" is not a number, and 2.5 is not cut to 2.
// 9999999999 is whole but exceeds 2147483647, the largest 32-bit int, so it also gives the
// default.
TEST(Settings, AValueOfAnotherTypeGivesTheDefaultAndAWarning) {
    const Settings settings = Settings::fromText(
        R"({"text": 5, "number": "5", "flag": 1, "fraction": 2.5, "huge": 9999999999, "float": "x"})", "test");
    engine::LogCapture log;
    engine::Log::setQuiet(true);
    EXPECT_EQ(settings.getString("text", "d"), "d");
    EXPECT_EQ(settings.getInt("number", 1), 1);
    EXPECT_FALSE(settings.getBool("flag", false));
    EXPECT_EQ(settings.getInt("fraction", 7), 7);
    EXPECT_EQ(settings.getInt("huge", 7), 7);
    EXPECT_EQ(settings.getFloat("float", 0.5f), 0.5f);
    engine::Log::setQuiet(false);
    EXPECT_TRUE(log.contains("\"number\" should be a whole number"));
    // Six mismatched reads, one warning each. The capture receives them even though the log is
    // quiet.
    EXPECT_EQ(log.lines().size(), 6u);
}

struct BrokenCase {
    const char* text;
    const char* where;  // expected "line L, column C"
};

class BrokenSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettings, ErrorNamesFileLineAndColumn) {
    vorn_test::TempDir dir;
    const auto file = dir / "settings.json";
    std::ofstream(file) << GetParam().text;
    try {
        Settings::load(file);
        FAIL() << "a broken file must not load";
    } catch (const SettingsError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSettings,
                         ::testing::Values(BrokenCase{"{\n  \"a\": 1\n  \"b\": 2\n}", "line 3, column 5"},
                                           BrokenCase{"{\"a\": tru}", "line 1, column 10"},
                                           BrokenCase{"{\n\"ş\": \"ü\", }\n", "line 2, column 11"},
                                           BrokenCase{"", "line 1, column 1"}));

TEST(Settings, TopLevelMustBeAnObject) {
    EXPECT_THROW(Settings::fromText("[1, 2]", "array.json"), SettingsError);
    try {
        Settings::fromText("42", "number.json");
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("number.json"), std::string::npos);
    }
}

TEST(Settings, CurrentIsWhatTheAppInstalled) {
    Settings::setCurrent(Settings::fromText(R"({"backend": {"baseUrl": "https://a/"}})", "test"));
    EXPECT_EQ(Settings::current().getString("backend.baseUrl"), "https://a/");
    // The current settings are shared by the whole process, so an empty instance goes back in to
    // keep this value from reaching later tests.
    Settings::setCurrent(Settings());
    EXPECT_FALSE(Settings::current().has("backend"));
}

}  // namespace
