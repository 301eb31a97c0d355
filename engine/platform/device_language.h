#pragma once
// The device's language as the game asks for it, from a POSIX locale name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DeviceLanguage {
    std::string code;  // ISO 639-1, lower case ("tr"); empty when unknown
    std::string name;  // English name ("Turkish"); "Unknown" when not recognised
};

// "tr_TR.UTF-8", "tr", "en_GB@euro" → the language; "C", "POSIX" and "" are unknown.
DeviceLanguage languageFromLocale(std::string_view locale);

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
// Reads the process environment.
std::optional<std::string> systemEnvironment(const char* name);

// The language of messages by POSIX precedence: LC_ALL, then LC_MESSAGES, then LANG.
DeviceLanguage languageFromEnvironment(const EnvironmentLookup& environment = systemEnvironment);

}  // namespace engine
