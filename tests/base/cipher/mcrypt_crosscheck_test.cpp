// Our envelope against Debian's libmcrypt rijndael-256 in CBC, padded by hand.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>

#include "base/base64.h"
#include "base/encryption.h"

namespace {

// Builds and opens envelopes through libmcrypt, then holds them against the results of
// vorn::Encryption. The key and IV are the same base64 constants that Encryption exposes, decoded
// once. encrypt pads, runs CBC and encodes; decrypt takes the same steps backwards, and both go
// through run, which works in place. The test feeds random texts to both sides and also lets each
// side open the envelope.
class McryptReference {
public:
    McryptReference() {
        key_ = *vorn::base64Decode(vorn::Encryption::prm_key);
        iv_ = *vorn::base64Decode(vorn::Encryption::prm_iv);
        algorithm_ = "rijndael-256";
        mode_ = "cbc";
    }

    std::string encrypt(const std::string& plain) {
        // The pad is 1 to 32 bytes and never zero: 45 bytes get 19 more to reach 64, and 64 bytes
        // get a whole extra block.
        const std::size_t pad = 32 - plain.size() % 32;
        std::vector<std::uint8_t> data(plain.begin(), plain.end());
        data.resize(plain.size() + pad, static_cast<std::uint8_t>(pad));
        run(data, false);
        return vorn::base64Encode(data.data(), data.size());
    }

    std::string decrypt(const std::string& envelope) {
        auto data = *vorn::base64Decode(envelope);
        run(data, true);
        return std::string(data.begin(), data.end() - data.back());
    }

private:
    void run(std::vector<std::uint8_t>& data, bool decrypt) {
        MCRYPT td = mcrypt_module_open(algorithm_.data(), nullptr, mode_.data(), nullptr);
        ASSERT_TRUE(td != MCRYPT_FAILED);
        ASSERT_EQ(mcrypt_enc_get_block_size(td), 32);
        // Each run starts again from iv_, so no chaining state passes from one call to the next.
        ASSERT_EQ(mcrypt_generic_init(td, key_.data(), static_cast<int>(key_.size()), iv_.data()), 0);
        const int rc = decrypt ? mdecrypt_generic(td, data.data(), static_cast<int>(data.size()))
                               : mcrypt_generic(td, data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(rc, 0);
        mcrypt_generic_deinit(td);
        mcrypt_module_close(td);
    }

    std::vector<std::uint8_t> key_, iv_;
    std::string algorithm_, mode_;
};

std::string randomText(std::mt19937& rng) {
    static const char* const pieces[] = {"a", "Z", "7", " ", "{", "\"", "\xC3\xA7", "\xC4\x9F", "\xC4\xB1",
                                         "\xC4\xB0", "\xC3\xB6", "\xC5\x9F", "\xC3\xBC", "\xC3\x87", "\xC5\x9E"};
    const std::size_t target = std::uniform_int_distribution<std::size_t>(0, 300)(rng);
    std::string text;
    while (text.size() < target) {
        std::string piece = pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(rng)];
        // A two-byte letter that would overshoot by one gives way to "x", so the text ends at
        // exactly target bytes without splitting a UTF-8 sequence.
        if (text.size() + piece.size() > target) piece = "x";
        text += piece;
    }
    return text;
}

TEST(McryptCrossCheck, SameEnvelopesBothWays) {
    McryptReference reference;
    std::mt19937 rng(20231);
    for (int n = 0; n < 400; ++n) {
        const std::string text = randomText(rng);
        SCOPED_TRACE(text);
        const std::string ours = vorn::Encryption::Encrypt(text);
        ASSERT_EQ(ours, reference.encrypt(text));
        ASSERT_EQ(vorn::Encryption::Decrypt(ours), text);
        ASSERT_EQ(reference.decrypt(ours), text);
    }
}

}  // namespace
