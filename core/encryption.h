#pragma once
// The text envelope that wraps every stored entry, cloud copy and backend message:
// Rijndael with 32-byte block and 32-byte key, CBC with a fixed IV, PKCS#7, Base64.
#include <string>
#include <string_view>

namespace vorn {

class Encryption {
public:
    // Base64 of the 32-byte key and IV. Deployment settings; these are the defaults.
    static std::string prm_key;
    static std::string prm_iv;

    static std::string Encrypt(std::string_view plain);
    // The empty text, with the log line "decrypt exeption: <reason>", when the input
    // is not a valid envelope.
    static std::string Decrypt(std::string_view envelope);
    // Fresh random key and IV as Base64, for making new settings.
    static void GenerateKeyIV(std::string& key, std::string& iv);
};

}  // namespace vorn
