// Any text handed to the envelope's decryption: a broken envelope gives the empty text, and a
// good one round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/encryption.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string plain = vorn::Encryption::Decrypt(input);
    if (!plain.empty() && vorn::Encryption::Decrypt(vorn::Encryption::Encrypt(plain)) != plain) std::abort();
    // As a plain text the input comes back whole, bytes that are not UTF-8 replaced once and
    // for all.
    const std::string back = vorn::Encryption::Decrypt(vorn::Encryption::Encrypt(input));
    if (back.empty() != input.empty()) std::abort();
    if (vorn::Encryption::Decrypt(vorn::Encryption::Encrypt(back)) != back) std::abort();
    return 0;
}
