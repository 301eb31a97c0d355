/*
 * Encrypts texts with 32-byte-block Rijndael in CBC mode and carries them as Base64, and reverses
 * this. Both directions take a prepared cipher from currentCipher, which rebuilds it when the
 * public key or IV text has changed. They hold it through a shared pointer, so replacing the
 * cipher does not disturb a message in progress. Encrypt and Decrypt log a failure and return an
 * empty text, while GenerateKeyIV throws.
 */
#include "base/encryption.h"

#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/base64.h"
#include "base/rijndael.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"

namespace vorn {

// Defined above kReset, so both already hold their defaults when kReset copies them during static
// initialisation.
std::string Encryption::prm_key = "Qm9ndXNLZXlWYWx1ZUZvclNwZWNPbmx5MDEyMzQ1Njc=";
std::string Encryption::prm_iv = "Rm9yU3BlY0l2T25seU5vdEFSZWFsU2VjcmV0VmFsdWU=";

namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;

// The key schedule is built once per configured key, not once per message.
struct Cipher {
    // The two texts the cipher was built from, kept so that a change of settings can be noticed.
    std::string keyText;
    std::string ivText;
    std::unique_ptr<Rijndael256> rijndael;
    std::array<std::uint8_t, kBlock> iv{};
};

// Serves the key and the IV alike, as both must be exactly 32 bytes.
std::optional<std::array<std::uint8_t, kBlock>> decode32(std::string_view text) {
    auto bytes = base64Decode(text);
    if (!bytes || bytes->size() != kBlock) return std::nullopt;
    std::array<std::uint8_t, kBlock> out{};
    std::memcpy(out.data(), bytes->data(), kBlock);
    return out;
}

// Throws when either text is unusable, before a cipher is made, so a caller's current one stays in
// place.
std::shared_ptr<const Cipher> buildCipher(std::string_view keyText, std::string_view ivText) {
    const auto key = decode32(keyText);
    const auto iv = decode32(ivText);
    if (!key) throw std::runtime_error("prm_key is not Base64 of 32 bytes");
    if (!iv) throw std::runtime_error("prm_iv is not Base64 of 32 bytes");
    auto cipher = std::make_shared<Cipher>();
    cipher->keyText = keyText;
    cipher->ivText = ivText;
    cipher->rijndael = std::make_unique<Rijndael256>(std::span<const std::uint8_t>(*key));
    cipher->iv = *iv;
    return cipher;
}

std::mutex gCipherMutex;
std::shared_ptr<const Cipher> gCipher;

// The settings are public fields, so a changed key is noticed here too.
std::shared_ptr<const Cipher> currentCipher() {
    std::lock_guard lock(gCipherMutex);
    if (!gCipher || gCipher->keyText != Encryption::prm_key || gCipher->ivText != Encryption::prm_iv) {
        // If this throws, gCipher still does not match the settings, so the next call tries again.
        gCipher = buildCipher(Encryption::prm_key, Encryption::prm_iv);
    }
    return gCipher;
}

// Length of the valid UTF-8 sequence at p, or 0 when it is malformed or cut off. At least one byte
// must be left, since p[0] is read unchecked.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    // Starts at 0xc2 because 0xc0 and 0xc1 could only begin overlong forms.
    if (c >= 0xc2 && c <= 0xdf) { len = 2; cp = c & 0x1f; }
    else if (c >= 0xe0 && c <= 0xef) { len = 3; cp = c & 0x0f; }
    else if (c >= 0xf0 && c <= 0xf4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (left < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3f);
    }
    // Refuses overlong forms, surrogates and values above U+10FFFF even when their bytes are well
    // formed: ED A0 80 decodes to U+D800 and gives 0.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff))) {
        return 0;
    }
    return len;
}

// Bytes that are not UTF-8 become U+FFFD, so a wrong key never hands out broken text.
std::string utf8Text(const std::uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        std::size_t start = i;
        // ASCII eight bytes at a time, then byte by byte.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            // A set high bit in any of the eight bytes means one is not ASCII; the byte loop below
            // then stops exactly at it.
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        while (i < size && data[i] < 0x80) ++i;
        out.append(reinterpret_cast<const char*>(data + start), i - start);
        if (i >= size) break;
        const std::size_t len = utf8SequenceLength(data + i, size - i);
        if (len == 0) {
            out.append("\xEF\xBF\xBD");
            // Skips one byte only, so a good character right behind a bad byte survives: C3 41
            // gives U+FFFD and then "A".
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(data + i), len);
            i += len;
        }
    }
    return out;
}

std::string decryptOrThrow(std::string_view envelope) {
    const auto cipher = currentCipher();
    auto bytes = base64Decode(envelope);
    if (!bytes) throw std::runtime_error("the input is not a valid Base64 text");
    // Padding adds at least one byte, so even an encrypted empty text fills one block.
    if (bytes->empty() || bytes->size() % kBlock != 0) {
        throw std::runtime_error("the length of the data to decrypt is not a whole number of 32-byte blocks");
    }
    cipher->rijndael->decryptCbc(bytes->data(), bytes->size(), cipher->iv.data());
    const std::uint8_t pad = bytes->back();
    if (pad == 0 || pad > kBlock) throw std::runtime_error("padding is invalid and cannot be removed");
    // Every padding byte must hold the padding's length: a 5-byte text is followed by 27 bytes of
    // value 27.
    for (std::size_t i = bytes->size() - pad; i < bytes->size(); ++i) {
        if ((*bytes)[i] != pad) throw std::runtime_error("padding is invalid and cannot be removed");
    }
    return utf8Text(bytes->data(), bytes->size() - pad);
}

}  // namespace

std::string Encryption::Encrypt(std::string_view plain) {
    std::shared_ptr<const Cipher> cipher;
    try {
        cipher = currentCipher();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("encrypt exception: ") + e.what());
        return {};
    }
    // A text that already fills its blocks gets a whole extra one, so there is a length to read
    // back: 64 bytes give a pad of 32, 5 bytes give 27.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    // Filled with the padding value from the start, so copying the text over the front leaves the
    // padding in place behind it.
    std::vector<std::uint8_t> data(plain.size() + pad, static_cast<std::uint8_t>(pad));
    if (!plain.empty()) std::memcpy(data.data(), plain.data(), plain.size());
    cipher->rijndael->encryptCbc(data.data(), data.size(), cipher->iv.data());
    return base64Encode(data.data(), data.size());
}

std::string Encryption::Decrypt(std::string_view envelope) {
    // Returns without a log entry. An empty result therefore means an empty envelope, an encrypted
    // empty text or a logged failure.
    if (envelope.empty()) return {};
    try {
        return decryptOrThrow(envelope);
    } catch (const std::exception& e) {
        engine::Log::info(std::string("decrypt exeption: ") + e.what());
        return {};
    }
}

// Key and IV are drawn separately and returned in the form configure accepts. The settings in use
// do not change.
void Encryption::GenerateKeyIV(std::string& key, std::string& iv) {
    std::array<std::uint8_t, kBlock> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("RAND_bytes failed");
    key = base64Encode(bytes.data(), bytes.size());
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("RAND_bytes failed");
    iv = base64Encode(bytes.data(), bytes.size());
}

bool Encryption::configure(std::string_view key, std::string_view iv) {
    std::shared_ptr<const Cipher> cipher;
    try {
        // Built before anything is stored, so rejected settings leave the old ones working.
        cipher = buildCipher(key, iv);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("cipher settings rejected: ") + e.what());
        return false;
    }
    // The texts and the cipher change under one lock, so currentCipher finds them matching and
    // does not build the cipher again.
    std::lock_guard lock(gCipherMutex);
    prm_key = std::string(key);
    prm_iv = std::string(iv);
    gCipher = std::move(cipher);
    return true;
}

namespace {
// Back to the deployment defaults this file starts with.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add(
    "Encryption", [key = Encryption::prm_key, iv = Encryption::prm_iv] { Encryption::configure(key, iv); });
}  // namespace

}  // namespace vorn
