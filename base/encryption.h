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

    // Installs the deployment's key and IV (settings "prm_key" and "prm_iv"). Both must be
    // Base64 of exactly 32 bytes; otherwise nothing changes, an error is logged and the
    // result is false. Call it at start-up, before other threads use the cipher.
    static bool configure(std::string_view key, std::string_view iv);
};

// The same two operations written as calls on a text.
inline std::string encrypt(std::string_view plain) { return Encryption::Encrypt(plain); }
inline std::string decrypt(std::string_view envelope) { return Encryption::Decrypt(envelope); }

}  // namespace vorn
