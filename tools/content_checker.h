#pragma once
// The rules of the content check, one member per rule; spread over the
// content_check*.cpp files by document.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/content_check.h"

namespace vorn::tools {

inline constexpr const char* kContentFile = "ContentsData.json";
inline constexpr const char* kMapFile = "Map.json";
inline constexpr const char* kLangFile = "Lang.json";
inline constexpr const char* kMiniGames[] = {"visit", "meeting", "penalty", "TV", "law", "board"};

// The member, or null (which iterates as empty) when absent.
const nlohmann::ordered_json& child(const nlohmann::ordered_json& node, const std::string& key);

class ContentChecker {
public:
    using ordered_json = nlohmann::ordered_json;

    explicit ContentChecker(const ContentCheckOptions& options) : options_(options) {}
    std::vector<std::string> run();

private:
    // documents, shared helpers and language keys: content_check.cpp
    std::optional<ordered_json> load(const char* name);
    void problem(const char* file, const std::string& path, const std::string& what);
    // Present and of the wanted kind; reports and returns null otherwise.
    const ordered_json* member(const char* file, const ordered_json& node, const std::string& path,
                               const std::string& key, ordered_json::value_t kind);
    static const char* kindName(ordered_json::value_t kind);
    const ordered_json* object(const char* f, const ordered_json& n, const std::string& p, const std::string& k);
    const ordered_json* array(const char* f, const ordered_json& n, const std::string& p, const std::string& k);
    const ordered_json* text(const char* f, const ordered_json& n, const std::string& p, const std::string& k);
    const ordered_json* number(const char* f, const ordered_json& n, const std::string& p, const std::string& k);
    const ordered_json* integer(const char* f, const ordered_json& n, const std::string& p, const std::string& k);
    void checkLanguage();
    // Language keys named by the documents, with where each was seen.
    void collectLanguageKeys(const char* file, const ordered_json& node, const std::string& path,
                             std::map<std::string, std::string>& keys);
    void checkUsedKeys();
    void scanSources(std::map<std::string, std::string>& keys);

    // content document: content_check_content.cpp
    void checkContentDocument();
    void checkDefaultsAndHq(const ordered_json& c);
    void checkParties(const ordered_json& c);
    void checkPartyTag(const char* file, const std::string& path, const ordered_json& tag);
    void checkLeaders(const ordered_json& c);
    void checkCustomParty(const ordered_json& c);
    void checkLevels(const ordered_json& c);
    void checkPolitics(const ordered_json& c);
    void checkStoreAndScore(const ordered_json& c);

    // map document and province geometry: content_check_map.cpp
    void checkMapDocument();
    void checkCities(const ordered_json& m);
    void checkRandomEvents(const ordered_json& m);
    void checkAcross();
    // The 3D map needs an outline for every city, and nothing else.
    void checkGeometry();

    // pictures, colour tables and songs: content_check_assets.cpp
    void requireFile(const char* file, const std::string& path, const std::filesystem::path& relative);
    void requirePicture(const char* file, const std::string& path, const std::string& resource);
    void checkContentAssets(const ordered_json& c);
    static std::string textOf(const ordered_json& node, const char* key);
    // The picture a garage button shows, by the garage menu's rule.
    void checkGarageItem(const std::string& path, const ordered_json& category, const ordered_json& item);
    void checkGaragePictures(const ordered_json& c);
    // The picture a furniture button shows, by the furniture menu's rule.
    void checkInteriorPictures(const ordered_json& c);
    // Colour tables named by the leaders' categories and wardrobe items.
    void checkColourTables(const ordered_json& c);
    void checkSongs(const ordered_json& c);

    ContentCheckOptions options_;
    std::optional<ordered_json> content_, map_, lang_;
    std::vector<std::string> problems_;
    std::set<std::string> partyTags_, cityNames_;
    std::map<std::string, std::vector<std::string>> voteTags_;
    long long maxLevel_ = 0;
};

}  // namespace vorn::tools
