/*
 * Checks how texts and object templates are found by path, and that a lookup does not reach
 * outside the folders added as roots. Each test gets its own folder on disk with an asset under
 * "inside" and a file, secret.txt, beside it; only "inside" is added as a root. Registrations and
 * roots are static state, so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "world_fixture.h"

using engine::GameObject;
using engine::Resources;

namespace {

class ResourceLookup : public engine_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::clear();
        // Naming the folder after the running test keeps tests from sharing files, and remove_all
        // first deletes what an aborted run may have left.
        folder_ = std::filesystem::path(VORN_BINARY_DIR) / "test-resources" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "inside" / "Texts");
        std::ofstream(folder_ / "inside" / "Texts" / "Lang.json") << "{\"lang\":1}";
        std::ofstream(folder_ / "secret.txt") << "outside the root";
    }
    void TearDown() override {
        Resources::clear();
        std::filesystem::remove_all(folder_);
        WorldTest::TearDown();
    }
    std::filesystem::path folder_;
};

// Accepted paths are relative names joined by single forward slashes. Refused are the empty path,
// a leading or trailing slash, doubled slashes, "." and ".." segments, backslashes and a drive
// prefix.
TEST_F(ResourceLookup, PathsThatCouldLeaveTheRootsAreRejected) {
    struct Case {
        const char* path;
        bool valid;
    };
    const Case cases[] = {
        {"Dialogs/MessageDialog", true}, {"party-icons/x", true}, {"Lang", true},
        {"", false},                     {"/etc/passwd", false},  {"../secret", false},
        {"Texts/../../secret", false},   {"Texts/./Lang", false}, {"C:/Windows", false},
        {"Texts\\Lang", false},          {"Texts//Lang", false},  {"Texts/", false},
        {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::isValidPath(c.path), c.valid) << c.path;
}

TEST_F(ResourceLookup, TextAssetsComeFromRegistrationsThenFoldersNeverFromOutside) {
    Resources::addFolder(folder_ / "inside");
    // The path leaves out the extension: "Texts/Lang" finds Texts/Lang.json under the root.
    EXPECT_EQ(Resources::loadText("Texts/Lang"), std::optional<std::string>("{\"lang\":1}"));
    Resources::addText("Texts/Lang", "registered");
    // The file is still on disk, so this shows that a registered text wins over a folder.
    EXPECT_EQ(Resources::loadText("Texts/Lang"), std::optional<std::string>("registered"));
    engine::LogCapture log;
    EXPECT_EQ(Resources::loadText("../secret"), std::nullopt);
    EXPECT_TRUE(log.contains("resource path rejected"));
    EXPECT_EQ(Resources::loadText("Missing"), std::nullopt);
}

TEST_F(ResourceLookup, SymbolicLinkOutOfTheRootIsNotFollowed) {
    std::error_code error;
    std::filesystem::create_symlink(folder_ / "secret.txt", folder_ / "inside" / "leak.txt", error);
    if (error) GTEST_SKIP() << "no symbolic links here";
    Resources::addFolder(folder_ / "inside");
    // "leak" is a well-formed path, so checking the text of the path cannot refuse it; the link's
    // target has to be taken into account.
    EXPECT_EQ(Resources::loadText("leak"), std::nullopt);
}

TEST_F(ResourceLookup, EachInstantiateBuildsAFreshTreeNamedAfterThePath) {
    int builds = 0;
    Resources::addTemplate("Dialogs/MessageDialog", [&builds](GameObject& root) {
        ++builds;
        GameObject::create("Panel", &root);
    });
    GameObject* parent = GameObject::create("Canvas");
    GameObject* first = Resources::instantiate("Dialogs/MessageDialog", parent);
    GameObject* second = Resources::instantiate("Dialogs/MessageDialog", parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The root takes the last segment of the path as its name.
    EXPECT_EQ(first->name(), "MessageDialog");
    EXPECT_EQ(first->parent(), parent);
    EXPECT_NE(first->findChild("Panel"), second->findChild("Panel"));
    EXPECT_EQ(builds, 2);
    engine::LogCapture log;
    EXPECT_EQ(Resources::instantiate("Dialogs/Missing"), nullptr);
    EXPECT_EQ(Resources::instantiate("Dialogs/../MessageDialog"), nullptr);
    EXPECT_TRUE(log.contains("no template at \"Dialogs/Missing\""));
}

}  // namespace
