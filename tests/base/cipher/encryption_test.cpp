/*
 * Checks how text is turned into a base64 envelope and back, under a key and an IV held in static
 * settings that all callers share. An envelope holds whole 32-byte blocks: the text is padded with
 * 1 to 32 bytes, each holding the pad count, then encrypted in CBC mode. Decrypt answers a bad
 * envelope with empty text and a log line, so the tests capture the log to tell a failure from a
 * text that was really empty. The plain base64 functions are tested at the end.
 */
#include "base/encryption.h"

#include <gtest/gtest.h>

#include <random>

#include "base/base64.h"
#include "base/rijndael.h"
#include "engine/core/log.h"

namespace {

using vorn::Encryption;

// Restores the class-wide settings a test changes.
class EncryptionTest : public ::testing::Test {
protected:
    void TearDown() override { ASSERT_TRUE(Encryption::configure(key_, iv_)); }

    // Copied when the fixture is constructed, before the test body can change the settings.
    const std::string key_ = Encryption::prm_key;
    const std::string iv_ = Encryption::prm_iv;
};

TEST_F(EncryptionTest, DefaultsAreTheDeploymentValues) {
    EXPECT_EQ(Encryption::prm_key, "Qm9ndXNLZXlWYWx1ZUZvclNwZWNPbmx5MDEyMzQ1Njc=");
    EXPECT_EQ(Encryption::prm_iv, "Rm9yU3BlY0l2T25seU5vdEFSZWFsU2VjcmV0VmFsdWU=");
}

TEST_F(EncryptionTest, EmptyTextIsOneBlockEnvelope) {
    const std::string envelope = Encryption::Encrypt("");
    // Empty text still gets a full block of padding: 32 bytes make 11 base64 groups of 4
    // characters, 44 in all.
    EXPECT_EQ(envelope.size(), 44u);
    EXPECT_EQ(vorn::base64Decode(envelope)->size(), 32u);
    engine::LogCapture log;
    EXPECT_EQ(Encryption::Decrypt(envelope), "");
    EXPECT_FALSE(log.contains("decrypt exeption"));
}

TEST_F(EncryptionTest, RoundTripsAtBlockEdgesAndWithTurkishLetters) {
    const struct {
        std::string text;
        std::size_t blocks;
    } cases[] = {
        {"", 1},
        {std::string(31, 'a'), 1},
        {std::string(32, 'b'), 2},
        {std::string(33, 'c'), 2},
        {"\xC3\xA7\xC4\x9F\xC4\xB1\xC3\xB6\xC5\x9F\xC3\xBC \xC3\x87\xC4\x9E\xC4\xB0\xC3\x96\xC5\x9E\xC3\x9C", 1},
        {"{\"leaderName\":\"\xC5\x9E\xC3\xBCkr\xC3\xBC \xC4\xB0nan\xC3\xA7\",\"daysLeft\":30}", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string envelope = Encryption::Encrypt(c.text);
        // Padding is added even to a full block, so 31 bytes fill one block while 32 already need
        // two. The count is in UTF-8 bytes, not letters: the twelve Turkish letters and the space
        // take 25 bytes, and the JSON line takes 47.
        EXPECT_EQ(vorn::base64Decode(envelope)->size(), 32 * c.blocks);
        EXPECT_EQ(Encryption::Decrypt(envelope), c.text);
        EXPECT_EQ(vorn::decrypt(vorn::encrypt(c.text)), c.text);
    }
}

TEST_F(EncryptionTest, SameTextGivesSameEnvelope) {
    // The IV is a setting and not drawn for each call, so equal texts under equal settings give
    // equal envelopes.
    EXPECT_EQ(Encryption::Encrypt("save_slot_0"), Encryption::Encrypt("save_slot_0"));
    EXPECT_NE(Encryption::Encrypt("save_slot_0"), Encryption::Encrypt("save_slot_1"));
}

// Envelope of raw plaintext bytes, padding left to the caller.
std::string rawEnvelope(std::vector<std::uint8_t> bytes) {
    const auto key = vorn::base64Decode(Encryption::prm_key);
    const auto iv = vorn::base64Decode(Encryption::prm_iv);
    // Encrypts in place, which is why the bytes are taken by value. Their number must be a
    // multiple of 32, as no padding is added here.
    vorn::Rijndael256(*key).encryptCbc(bytes.data(), bytes.size(), iv->data());
    return vorn::base64Encode(bytes.data(), bytes.size());
}

std::string envelopeWithLastPlainByte(std::uint8_t last) {
    std::vector<std::uint8_t> block(32, 'x');
    // Decrypt reads the last byte as the pad count, so this picks the count it will find after 31
    // bytes of 'x'.
    block[31] = last;
    return rawEnvelope(block);
}

TEST_F(EncryptionTest, InvalidEnvelopesGiveEmptyTextAndLogTheReason) {
    // The fixed seed gives the same garbage in each run. With a changing one, about one run in 256
    // would decrypt to a last byte of 1, which is valid padding, and the test would fail.
    std::mt19937 rng(5);
    std::vector<std::uint8_t> garbage(1 << 20);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    const std::string megabyteOfBase64 = vorn::base64Encode(garbage.data(), garbage.size() / 32 * 32);
    const std::string megabyteOfBytes(reinterpret_cast<const char*>(garbage.data()), garbage.size());

    // The cases fail at different stages: text that is not base64, lengths of 31, 33 and 30 bytes
    // (44 characters cut to 40) that are not whole blocks, and pad counts outside 1 to 32 or not
    // repeated in the bytes before.
    const std::string cases[] = {
        "not an envelope!",
        "abc",
        "====",
        vorn::base64Encode(std::string(31, 'z')),
        vorn::base64Encode(std::string(33, 'z')),
        Encryption::Encrypt("hello").substr(0, 40),
        envelopeWithLastPlainByte(0),
        envelopeWithLastPlainByte(33),
        envelopeWithLastPlainByte(2),  // the byte before it is 'x', not 2
        megabyteOfBase64,
        megabyteOfBytes,
    };
    for (const auto& envelope : cases) {
        SCOPED_TRACE(envelope.substr(0, 60));
        // A new capture for each case, so the message of an earlier one cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_EQ(Encryption::Decrypt(envelope), "");
        EXPECT_TRUE(log.contains("decrypt exeption: "));
    }
}

TEST_F(EncryptionTest, ValidPaddingOfAFullBlockIsRemoved) {
    EXPECT_EQ(Encryption::Decrypt(envelopeWithLastPlainByte(1)), std::string(31, 'x'));
}

TEST_F(EncryptionTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // "a", a lone continuation byte, a truncated two-byte sequence, an overlong "/", "z".
    std::vector<std::uint8_t> bytes = {'a', 0x80, 0xC3, 'b', 0xC0, 0xAF, 'z'};
    // Seven bytes of text leave 25 to fill, and each of them holds 25, the pad count.
    bytes.resize(32, 32 - 7);
    // 0x80 and the cut-off 0xC3 give one replacement each, and the 'b' after 0xC3 is kept. 0xC0
    // and 0xAF give one each too. The literal is split before "b" because b is a hex digit and
    // would be read into the \xBD escape.
    EXPECT_EQ(Encryption::Decrypt(rawEnvelope(bytes)),
              "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST_F(EncryptionTest, ConfigureValidatesAndSwitchesTheKey) {
    const std::string before = Encryption::Encrypt("Permanent");
    engine::LogCapture log;
    // A key that is too short, an IV that is not base64 and a key of 24 bytes are all refused, and
    // a refused call must leave the settings in use as they were.
    EXPECT_FALSE(Encryption::configure("c2hvcnQ=", iv_));
    EXPECT_FALSE(Encryption::configure(key_, "not base64"));
    EXPECT_FALSE(Encryption::configure(vorn::base64Encode(std::string(24, 'k')), iv_));
    EXPECT_EQ(Encryption::prm_key, key_);
    EXPECT_EQ(Encryption::Encrypt("Permanent"), before);

    std::string key, iv;
    Encryption::GenerateKeyIV(key, iv);
    EXPECT_EQ(vorn::base64Decode(key)->size(), 32u);
    EXPECT_EQ(vorn::base64Decode(iv)->size(), 32u);
    EXPECT_NE(key, iv);
    ASSERT_TRUE(Encryption::configure(key, iv));
    EXPECT_EQ(Encryption::prm_key, key);
    const std::string after = Encryption::Encrypt("Permanent");
    EXPECT_NE(after, before);
    EXPECT_EQ(Encryption::Decrypt(after), "Permanent");
}

TEST_F(EncryptionTest, DirectlyAssignedSettingsTakeEffect) {
    const std::string before = Encryption::Encrypt("Lang");
    std::string key, iv;
    Encryption::GenerateKeyIV(key, iv);
    // Set without configure(), so Encrypt has to notice the new value itself; a cipher kept from
    // the old key would give the old envelope.
    Encryption::prm_key = key;
    EXPECT_NE(Encryption::Encrypt("Lang"), before);
    Encryption::prm_key = key_;
    EXPECT_EQ(Encryption::Encrypt("Lang"), before);
}

TEST(Base64, MatchesStandardEncodingAndRejectsMalformedText) {
    EXPECT_EQ(vorn::base64Encode(""), "");
    EXPECT_EQ(vorn::base64Encode("f"), "Zg==");
    EXPECT_EQ(vorn::base64Encode("fo"), "Zm8=");
    EXPECT_EQ(vorn::base64Encode("foo"), "Zm9v");
    EXPECT_EQ(vorn::base64Encode("\xfb\xff"), "+/8=");
    for (const char* text : {"Zg==", "Zm8=", "Zm9v", "+/8="}) {
        const auto bytes = vorn::base64Decode(text);
        ASSERT_TRUE(bytes) << text;
        EXPECT_EQ(vorn::base64Encode(bytes->data(), bytes->size()), text);
    }
    // Wrong length, too much padding, padding in the middle or in front, a line break, and the '-'
    // of the URL alphabet: the decoder skips and repairs nothing.
    for (const char* text : {"Zg=", "Z===", "Zm=v", "Zm9v\n", "Zm-v", "=Zm9"}) {
        EXPECT_FALSE(vorn::base64Decode(text)) << text;
    }
}

}  // namespace
