#pragma once
// Consistency check of the content, map and language documents and the assets they name.
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::tools {

struct ContentCheckOptions {
    std::filesystem::path contentDir;  // holds ContentsData.json, Map.json, Lang.json, assets/, mp3/
    std::filesystem::path sourcesDir;  // C++ tree whose language lookups must have texts; empty: not scanned
};

// One line per problem, each starting with the file it concerns; empty when all is well.
std::vector<std::string> checkContent(const ContentCheckOptions& options);

// Language keys passed as the first argument of the language lookups in one source text.
std::vector<std::string> languageKeysInSource(const std::string& source);

}  // namespace vorn::tools
