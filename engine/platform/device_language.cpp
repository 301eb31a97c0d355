/*
 * Turns a POSIX locale name into one of the languages in a fixed table. The environment functions
 * pick the name and hand it to languageFromLocale, which cuts it down to its language part and
 * looks that up. The environment is read through a replaceable lookup function.
 */
#include "engine/platform/device_language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// The array size must equal the number of rows: a spare slot would hold an empty code, which an
// empty locale would match and so get an empty name instead of "Unknown".
constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kLanguages{{
    {"ar", "Arabic"},    {"az", "Azerbaijani"}, {"bg", "Bulgarian"}, {"cs", "Czech"},
    {"da", "Danish"},    {"de", "German"},      {"el", "Greek"},     {"en", "English"},
    {"es", "Spanish"},   {"fa", "Persian"},     {"fi", "Finnish"},   {"fr", "French"},
    {"he", "Hebrew"},    {"hu", "Hungarian"},   {"id", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},  {"ka", "Georgian"},    {"kk", "Kazakh"},    {"ko", "Korean"},
    {"ku", "Kurdish"},   {"nl", "Dutch"},       {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},   {"sv", "Swedish"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},   {"uz", "Uzbek"},     {"zh", "Chinese"},
}};

}  // namespace

DeviceLanguage languageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Norwegian Bokmål and Nynorsk are both Norwegian to the game.
    if (code == "nb" || code == "nn") code = "no";
    for (const auto& [known, name] : kLanguages)
        if (code == known) return {std::string(known), std::string(name)};
    return {"", "Unknown"};
}

std::optional<std::string> systemEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

DeviceLanguage languageFromEnvironment(const EnvironmentLookup& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(name);
        // The first non-empty variable decides even if it is not recognised: LC_ALL=C gives
        // "Unknown" although LANG is tr_TR.
        if (value && !value->empty()) return languageFromLocale(*value);
    }
    return languageFromLocale("");
}

}  // namespace engine
