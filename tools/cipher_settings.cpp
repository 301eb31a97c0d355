/*
 * Reads the cipher's key and IV from the resolved settings file and hands them to Encryption,
 * turning a load error or a refused pair into a line on stderr and false.
 */
#include "tools/cipher_settings.h"

#include <cstdio>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace vorn::tools {

bool configureCipher(const engine::PathOverrides& overrides) {
    const auto paths = engine::DataPaths::resolve(overrides);
    try {
        const auto settings = engine::Settings::load(paths.settingsFile());
        // Each value falls back on its own, so a file with only prm_key is paired with the default
        // IV.
        const std::string key = settings.getString("prm_key", Encryption::prm_key);
        const std::string iv = settings.getString("prm_iv", Encryption::prm_iv);
        if (!Encryption::configure(key, iv)) {
            std::fprintf(stderr, "vorn-tool: %s: prm_key and prm_iv must each be Base64 of 32 bytes\n",
                         paths.settingsFile().string().c_str());
            return false;
        }
    } catch (const engine::SettingsError& e) {
        std::fprintf(stderr, "vorn-tool: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace vorn::tools
