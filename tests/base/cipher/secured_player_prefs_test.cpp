/*
 * Exercises the encrypted preferences on two levels, the cache that serves reads and the platform
 * store beneath it. Tests write through SecuredPlayerPrefs, then look into the store directly, or
 * call resetCaches so that the next read has to come from the store. Both the name and the value
 * of an entry are encrypted, which is why the store is searched by storedKey or by an encrypted
 * name. The fixture resets the registered state before and after each test.
 */
#include "base/secured_player_prefs.h"

#include <gtest/gtest.h>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/platform/prefs_store.h"

namespace {

using vorn::SecuredPlayerPrefs;

// A fresh platform store and a new run for every test.
class SecuredPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::resetAll(); }
    void TearDown() override { engine::ResetRegistry::resetAll(); }
    engine::PrefsStore& store() { return engine::PrefsStore::current(); }
};

TEST_F(SecuredPlayerPrefsTest, EntriesAreStoredAsEnvelopesOfKeyAndValue) {
    SecuredPlayerPrefs::SetString("Lang", "{\"version\":3}");
    EXPECT_FALSE(store().hasKey("Lang"));
    const std::string key = vorn::Encryption::Encrypt("Lang");
    ASSERT_TRUE(store().hasKey(key));
    EXPECT_EQ(store().getString(key), vorn::Encryption::Encrypt("{\"version\":3}"));
}

TEST_F(SecuredPlayerPrefsTest, KeyNameGivesTheSameStoredKeyOnEveryInstallation) {
    // The fixed literal pins the stored form of a name. A change that stayed consistent with
    // itself would pass the other tests, yet entries already saved would no longer be found.
    EXPECT_EQ(SecuredPlayerPrefs::storedKey("Permanent"), "r4gwgRjK0rpvLkhorgRKl8NMUT0LLDYOO7/aKOqNpG0=");
}

TEST_F(SecuredPlayerPrefsTest, ValuesOutliveTheRunAndReadAsAnyType) {
    SecuredPlayerPrefs::SetInt("gameIdDB", 5);
    SecuredPlayerPrefs::SetInt("negative", -42);
    SecuredPlayerPrefs::SetFloat("playTime", 1234.567f);
    SecuredPlayerPrefs::SetString("userIdDB", "17");
    // Without this the reads below could be answered from the cache and would say nothing about
    // what was stored.
    SecuredPlayerPrefs::resetCaches();
    EXPECT_EQ(SecuredPlayerPrefs::GetString("gameIdDB"), "5");
    EXPECT_EQ(SecuredPlayerPrefs::GetString("negative"), "-42");
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("negative"), -42);
    EXPECT_EQ(SecuredPlayerPrefs::GetString("playTime"), "1234.567");
    EXPECT_FLOAT_EQ(SecuredPlayerPrefs::GetFloat("playTime"), 1234.567f);
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("userIdDB"), 17);
    EXPECT_EQ(SecuredPlayerPrefs::GetFloat("gameIdDB"), 5.0f);
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("playTime"), 0);  // not a decimal integer
}

TEST_F(SecuredPlayerPrefsTest, FloatsUseTheGeneralFormatWithSevenDigits) {
    // The cases sit on the edges of the format: 1234567 still fits seven digits and stays plain,
    // while 123456789 rounds to 1.234568E+08. At the small end 0.0001 is plain and 0.00001
    // switches to an exponent.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"}, {3.0f, "3"}, {-2.25f, "-2.25"}, {123456789.0f, "1.234568E+08"},
        {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {1.0f / 3.0f, "0.3333333"}, {1234567.0f, "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(SecuredPlayerPrefs::floatText(c.value), c.text);
}

TEST_F(SecuredPlayerPrefsTest, NeverStoredKeys) {
    // The order counts: the number reads come first because reading the text caches an entry,
    // after which HasKey answers true.
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("a"), 0);
    EXPECT_EQ(SecuredPlayerPrefs::GetFloat("a"), 0.0f);
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("a"));  // numbers of absent keys are not cached

    EXPECT_EQ(SecuredPlayerPrefs::GetString("a"), "");
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey("a"));  // the empty text is
    SecuredPlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("a"));
}

TEST_F(SecuredPlayerPrefsTest, CachedValuesServeReadsWithoutTheStore) {
    SecuredPlayerPrefs::SetString("Map", "first");
    // Writes past the cache, so the two layers disagree until resetCaches drops the cached
    // "first".
    store().setString(SecuredPlayerPrefs::storedKey("Map"), vorn::Encryption::Encrypt("changed under us"));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("Map"), "first");
    SecuredPlayerPrefs::resetCaches();
    EXPECT_EQ(SecuredPlayerPrefs::GetString("Map"), "changed under us");
}

TEST_F(SecuredPlayerPrefsTest, DictSettersTouchOnlyTheCache) {
    SecuredPlayerPrefs::SetStringDict("save_slot_0", "{}");
    SecuredPlayerPrefs::SetIntDict("i", 3);
    SecuredPlayerPrefs::SetFloatDict("f", 0.5f);
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_0"), "{}");
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("i"), 3);
    EXPECT_EQ(SecuredPlayerPrefs::GetFloat("f"), 0.5f);
    // The value can be read back, but nothing reached the store, so it is lost once the caches are
    // reset.
    EXPECT_FALSE(store().hasKey(SecuredPlayerPrefs::storedKey("save_slot_0")));
    SecuredPlayerPrefs::resetCaches();
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("i"));
}

TEST_F(SecuredPlayerPrefsTest, UnreadableValuesReadAsEmptyAndZero) {
    store().setString(SecuredPlayerPrefs::storedKey("Permanent"), "not an envelope");
    // The capture has to exist before the first read, since that read logs the failed decryption.
    engine::LogCapture log;
    EXPECT_EQ(SecuredPlayerPrefs::GetString("Permanent"), "");
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("Permanent"), 0);
    EXPECT_TRUE(log.contains("decrypt exeption: "));
}

TEST_F(SecuredPlayerPrefsTest, DeleteKeyAndDeleteAll) {
    // One name is set as three types, and a single DeleteKey has to remove them all; a leftover
    // int would make GetInt return 1.
    SecuredPlayerPrefs::SetInt("k", 1);
    SecuredPlayerPrefs::SetFloat("k", 2.0f);
    SecuredPlayerPrefs::SetString("k", "3");
    SecuredPlayerPrefs::SetString("other", "x");
    SecuredPlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("k"));
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("k"), 0);
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey("other"));

    // These four are stored under their plain names with plain values, and DeleteAll has to clear
    // them along with the encrypted entries.
    for (const char* clear : {"langSuffix", "musicState", "fxState", "controllerType"}) store().setString(clear, "1");
    SecuredPlayerPrefs::DeleteAll();
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("other"));
    for (const char* clear : {"langSuffix", "musicState", "fxState", "controllerType"}) {
        EXPECT_FALSE(store().hasKey(clear)) << clear;
    }
}

}  // namespace
