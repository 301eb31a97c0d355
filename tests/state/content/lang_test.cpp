/*
 * Checks text lookup, formatting and the loading of stored documents. Lang::text picks the entry
 * for the current suffix and falls back to the key; given arguments, it also fills placeholders,
 * and executeHierarchy and langTag write translations into text components. Lang and ContentsData
 * hold their documents as static state shared by the whole process, so the fixture resets it
 * around each test and then sets a small language document and a suffix.
 */
#include "state/lang.h"

#include <gtest/gtest.h>

#include "base/dev_switches.h"
#include "base/secured_player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/text_component.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/text_extensions.h"

namespace {

using vorn::JsonNode;
using vorn::Lang;

// Keeps the last text it was given, so a test can read back what Lang wrote or see that "before"
// was left alone.
class Label : public engine::TextComponent {
public:
    const std::string& text() const override { return text_; }
    void setText(std::string_view text) override { text_ = text; }

private:
    std::string text_;
};

const char* kLanguage = R"({
  "version": 4,
  "HELLO": {"tr": "Merhaba", "en": "Hello"},
  "TWO_LINES": {"tr": "bir/niki", "en": "one/ntwo"},
  "DAYS": {"en": "{0} days, %{1:F1}"},
  "BRACES": {"en": "{{x}}"},
  "ONLY_TR": {"tr": "Sadece"},
  "EMPTY": {"en": ""}
})";

// A fresh store, caches and documents for each test, English unless a test says otherwise.
class LangTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run first, as a reset after the two calls below would undo them.
        engine::ResetRegistry::resetAll();
        Lang::setJson(*JsonNode::parse(kLanguage).document);
        Lang::setSuffix("en");
    }
    void TearDown() override { engine::ResetRegistry::resetAll(); }
};

TEST_F(LangTest, TranslatesWithFallbackToTheKey) {
    EXPECT_EQ(Lang::text("HELLO"), "Hello");
    EXPECT_EQ(Lang::text("ONLY_TR"), "ONLY_TR");  // no text for this language
    EXPECT_EQ(Lang::text("MISSING_KEY"), "MISSING_KEY");
    // This entry is a number, not a table of languages, so it counts as a key without a text.
    EXPECT_EQ(Lang::text("version"), "version");
    Lang::setSuffix("tr");
    EXPECT_EQ(Lang::text("HELLO"), "Merhaba");
    EXPECT_EQ(Lang::text("ONLY_TR"), "Sadece");
    // An unknown language does not fall back to English: HELLO has no "de" text, so the key itself
    // is shown.
    Lang::setSuffix("de");
    EXPECT_EQ(Lang::text("HELLO"), "HELLO");
}

TEST_F(LangTest, FormatsOnlyWithArgumentsAndNeverBreaksOnMismatch) {
    EXPECT_EQ(Lang::text("DAYS", {12, 45.25f}), "12 days, %45.3");
    // One missing argument spoils the whole text: {1} cannot be filled, so {0} stays as written
    // too, although 12 was given for it.
    EXPECT_EQ(Lang::text("DAYS", {12}), "{0} days, %{1:F1}");  // beyond the arguments: unformatted
    EXPECT_EQ(Lang::text("DAYS"), "{0} days, %{1:F1}");
    EXPECT_EQ(Lang::text("BRACES"), "{{x}}");
    // An empty argument list still asks for formatting, which turns {{ into {, while the call
    // without a list returns the text raw. vorn::lang formats in both forms.
    EXPECT_EQ(Lang::text("BRACES", {}), "{x}");
    EXPECT_EQ(vorn::lang("BRACES"), "{x}");
    EXPECT_EQ(vorn::lang("DAYS", {1, 2}), "1 days, %2.0");
}

TEST_F(LangTest, SlashNIsALineBreak) {
    EXPECT_EQ(Lang::text("TWO_LINES"), "one\ntwo");
    EXPECT_EQ(Lang::text("TWO_LINES", {}), "one\ntwo");
    // The line break is also applied when the key itself is returned.
    EXPECT_EQ(Lang::text("UNKNOWN/nKEY"), "UNKNOWN\nKEY");
}

TEST_F(LangTest, SuffixDefaultsFromTheDeviceLanguageAndIsKeptInTheClear) {
    auto& prefs = engine::PrefsStore::current();
    // SetUp chose "en", so the stored value has to go before the device language is looked at.
    prefs.deleteKey("langSuffix");
    engine::AppServices::current().setDeviceLanguageOverride(engine::DeviceLanguage{"tr", "Turkish"});
    EXPECT_EQ(Lang::suffix(), "tr");
    // Reading the suffix stored the default, which is why the later change to German has no effect
    // until the key is deleted.
    EXPECT_EQ(prefs.getString("langSuffix"), "tr");
    engine::AppServices::current().setDeviceLanguageOverride(engine::DeviceLanguage{"de", "German"});
    EXPECT_EQ(Lang::suffix(), "tr");  // set once, then kept
    prefs.deleteKey("langSuffix");
    // German is still the device language here, and the default for it is "en", not "de".
    EXPECT_EQ(Lang::suffix(), "en");
}

TEST_F(LangTest, ExecuteHierarchyTranslatesNamedTextsIncludingInactiveOnes) {
    engine::GameObject* root = engine::GameObject::create("Canvas");
    // HELLO and TWO_LINES sit under Panel, the other labels directly under Canvas, so translating
    // the panel alone can be told from translating the wider tree.
    engine::GameObject* panel = engine::GameObject::create("Panel", root);
    auto* hello = engine::GameObject::create("HELLO", panel)->addComponent<Label>();
    auto* lines = engine::GameObject::create("TWO_LINES", panel)->addComponent<Label>();
    auto* other = engine::GameObject::create("NotAKey", root)->addComponent<Label>();
    auto* empty = engine::GameObject::create("EMPTY", root)->addComponent<Label>();
    auto* formatted = engine::GameObject::create("BRACES", root)->addComponent<Label>();
    for (auto* label : {hello, lines, other, empty, formatted}) label->setText("before");
    lines->gameObject().setActive(false);

    Lang::executeHierarchy(panel, false);
    EXPECT_EQ(hello->text(), "Hello");
    EXPECT_EQ(lines->text(), "one\ntwo");
    EXPECT_EQ(formatted->text(), "before");  // outside the subtree

    // This passes Panel again, yet BRACES outside it is now translated: with true the walk starts
    // higher up, here at Canvas. A name that is no key and a key with an empty text both leave the
    // label as it was.
    Lang::executeHierarchy(hello->gameObject().parent(), true);
    EXPECT_EQ(other->text(), "before");
    EXPECT_EQ(empty->text(), "before");
    EXPECT_EQ(formatted->text(), "{{x}}");  // no formatting here
}

TEST_F(LangTest, LangTagNamesTheObjectAndShowsTheText) {
    auto* label = engine::GameObject::create("label")->addComponent<Label>();
    // Unlike executeHierarchy, langTag formats the text, so {{x}} is shown as {x}.
    vorn::langTag(*label, "BRACES");
    EXPECT_EQ(label->gameObject().name(), "BRACES");
    EXPECT_EQ(label->text(), "{x}");
}

TEST_F(LangTest, StrLangOfNodes) {
    EXPECT_EQ(JsonNode("HELLO").strLang(), "Hello");
    EXPECT_EQ(JsonNode("").strLang(), "");
    EXPECT_EQ(JsonNode().strLang(), "");
}

TEST_F(LangTest, DocumentsLoadFromTheSecureStoreOrResourcesOnFirstRead) {
    // Drops the document from SetUp, so that Lang loads the stored one on its next read.
    Lang::setJson({});
    EXPECT_EQ(vorn::ContentsData::version(), 0);  // nothing stored yet: the first login asks for all
    EXPECT_FALSE(vorn::ContentsData::json().exists());
    EXPECT_FALSE(vorn::ContentsData::parties().exists());

    vorn::SecuredPlayerPrefs::SetString("ContentsData",
                                        R"({"version":7,"parties":{"data":{}},"miniGames":{"law":{"levels":[1]}}})");
    vorn::SecuredPlayerPrefs::SetString("Map", R"({"version":2.5,"cities":[{"name":"Van"}]})");
    vorn::SecuredPlayerPrefs::SetString("Lang", kLanguage);
    EXPECT_EQ(vorn::ContentsData::version(), 7);
    // The stored 2.5 is read as a whole number and loses its fraction.
    EXPECT_EQ(vorn::ContentsData::mapVersion(), 2);
    EXPECT_EQ(Lang::version(), 4);
    EXPECT_EQ(vorn::ContentsData::Law()["levels"][0].i(), 1);
    EXPECT_EQ(vorn::ContentsData::cities()[0]["name"].str(), "Van");
    EXPECT_FALSE(vorn::ContentsData::HQ().exists());

    // Kept for the run: a newer stored text is read only after the copy is dropped.
    vorn::SecuredPlayerPrefs::SetString("ContentsData", R"({"version":8})");
    EXPECT_EQ(vorn::ContentsData::version(), 7);
    // Setting an empty document drops the kept copy, so the next read goes back to the store and
    // finds 8.
    vorn::ContentsData::setJson({});
    EXPECT_EQ(vorn::ContentsData::version(), 8);

    // With the switch on, both versions read as 0 even though both documents are stored.
    vorn::DevSwitches::alwaysReloadContents = true;
    EXPECT_EQ(vorn::ContentsData::version(), 0);
    EXPECT_EQ(Lang::version(), 0);
    vorn::DevSwitches::alwaysReloadContents = false;
}

TEST_F(LangTest, DeveloperSwitchReadsTheApplicationResources) {
    // The two places hold different versions, 3 and 9, so the number read tells which one was
    // used.
    engine::Resources::addText("ContentsData", R"({"version":3,"HQ":{"floors":[]}})");
    vorn::SecuredPlayerPrefs::SetString("ContentsData", R"({"version":9})");
    vorn::DevSwitches::loadFromResources = true;
    // The values are copied first so that the switch and the resources are put back before the
    // checks run.
    const int version = vorn::ContentsData::version();
    const bool hasHq = vorn::ContentsData::HQ().exists();
    vorn::DevSwitches::loadFromResources = false;
    engine::Resources::clear();
    EXPECT_EQ(version, 3);
    EXPECT_TRUE(hasHq);
}

TEST_F(LangTest, ABrokenStoredDocumentStaysEmptyAndSaysWhere) {
    // The break after the first member puts the stray bracket on the second line, which is the
    // line the log has to name.
    vorn::SecuredPlayerPrefs::SetString("Map", "{\"version\": 1,\n \"cities\": [}");
    engine::LogCapture log;
    EXPECT_FALSE(vorn::ContentsData::jsonMap().exists());
    EXPECT_TRUE(log.contains("Map document does not parse (line 2"));
}

}  // namespace
