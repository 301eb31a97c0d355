/*
 * Makes user secrets from OpenSSL's random generator and digests them with SHA-256, both written
 * out through hex. A failure in OpenSSL throws, so no weak secret or partial digest is returned.
 */
#include "server/user_secret.h"

#include <array>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace vorn::server {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0xa7 becomes "a7"; 32 bytes give 64 digits.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string newUserSecret() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("RAND_bytes failed");
    return hex(bytes.data(), bytes.size());
}

std::string secretDigest(std::string_view secret) {
    // Without this, an empty secret would get SHA-256's valid digest of empty input.
    if (secret.empty()) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return hex(digest.data(), size);
}

}  // namespace vorn::server
