/*
 * Loads three JSON documents and gathers what is wrong with them as lines of text in one shared
 * list, problems_. A fault adds a line and the check goes on, so one run shows many faults at
 * once. The typed accessors all end in member, which reports a missing or mistyped value and
 * returns null for the caller to skip. For language keys, the documents and optionally the C++
 * sources are first collected into a map from key to place of use, which is then compared with the
 * language document.
 */
#include "tools/content_check.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "tools/content_checker.h"
#include "tools/content_json_reader.h"

namespace vorn::tools {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// How many arguments the callers pass with these keys; a text may not use
// more, or it is shown unformatted.
const std::map<std::string, int> kArgumentCounts = {{"ARE_YOU_SURE_TO_ADD_FLOOR", 1},
                                                    {"ARE_YOU_SURE_TO_BUY_LEADER", 3},
                                                    {"CITY_BULDING_NEWSPAPER_INFO", 3},
                                                    {"CITY_BULDING_NEWSPAPER_TITLE", 2},
                                                    {"CONVERT_GOLD_TO_BUDGET_MESSAGE", 2},
                                                    {"DAYS_LEFT_TO_ELECTION", 2},
                                                    {"DAY_SUMMARY_BUILD_CITY_BUILDING", 2},
                                                    {"DAY_SUMMARY_BUILD_CITY_HQ", 1},
                                                    {"DAY_SUMMARY_DAYS_LEFT", 1},
                                                    {"DAY_SUMMARY_MEETING_FAIL", 1},
                                                    {"DAY_SUMMARY_MEETING_SUCCESS", 1},
                                                    {"DAY_SUMMARY_MEETING_VICE_SUCCESS", 1},
                                                    {"DAY_SUMMARY_NEWS_CITY_BUILDING", 2},
                                                    {"DAY_SUMMARY_OTHER_PARTY_MEETING", 2},
                                                    {"DAY_SUMMARY_PENALTY_FAIL", 1},
                                                    {"DAY_SUMMARY_PENALTY_SUCCESS", 1},
                                                    {"DAY_SUMMARY_PENALTY_VICE_SUCCESS", 1},
                                                    {"DAY_SUMMARY_VISIT_FAIL", 1},
                                                    {"DAY_SUMMARY_VISIT_SUCCESS", 1},
                                                    {"DONATION_MESSAGE", 2},
                                                    {"ELECTION_DAY_BALCONY_MESSAGE", 1},
                                                    {"ELECTION_DAY_MESSAGE", 1},
                                                    {"ELECTION_PROCESS_BOTTOM_TEXT", 6},
                                                    {"ELECTION_WINNER_BOTTOM_TEXT", 2},
                                                    {"EVENT_SUCCESS_PERCENT", 1},
                                                    {"EXTRA_TAX_PERIOD_LIMIT_MESSAGE", 1},
                                                    {"FLOOD_MESSAGE", 1},
                                                    {"GOTO_CITY_MESSAGE", 1},
                                                    {"IAP_GOLD_TITLE", 1},
                                                    {"LAW_MESSAGE_NEED_TO_WAIT_DAYS", 1},
                                                    {"LEADER_UNLOCKED_MESSAGE", 1},
                                                    {"MAP_SURVEY_PREVIOUS_DAYS_TITLE", 2},
                                                    {"MAP_SURVEY_TODAY_TITLE", 1},
                                                    {"MAX_BULDINGS_PER_DAY", 1},
                                                    {"MAX_CITY_EVENTS_PER_DAY", 1},
                                                    {"MAX_MINI_GAMES_PER_DAY", 1},
                                                    {"MEETING_EVENT_MESSAGE", 1},
                                                    {"MEETING_START_MESSAGE", 1},
                                                    {"PENALTY_EVENT_MESSAGE", 1},
                                                    {"QUAKE_MESSAGE", 1},
                                                    {"SIGNBOARD_HEADQUARTERS", 1},
                                                    {"START_PENALTY_MESSAGE", 1},
                                                    {"SURVEY_DIALOG_LATEST_TITLE", 1},
                                                    {"SURVEY_DIALOG_PREVIOUS_TITLE", 2},
                                                    {"SURVEY_DIALOG_RESULT_INFO", 1},
                                                    {"SURVEY_LEAKS_MESSAGE", 2},
                                                    {"SURVEY_MESSAGE", 1},
                                                    {"THIS_PERIOD_SUCCESS_SCORE", 1},
                                                    {"VOTE_COUNT_FINISHED_MESSAGE", 1},
                                                    {"YOU_HAVE_REACH_MAX_SAVE_SLOT", 1}};

// The placeholder indices a text uses ("{0}", "{1:F2}").
std::set<int> placeholders(const std::string& text) {
    // The part after the colon is matched but not captured, so "{1:F2}" counts as index 1. Braces
    // without a leading number, such as "{name}", are no placeholder.
    static const std::regex kPlaceholder(R"(\{(\d+)(?::[^}]*)?\})");
    std::set<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
        found.insert(std::stoi((*it)[1].str()));
    }
    // The set is ordered, so checkLanguage can take its last element as the highest index used.
    return found;
}

// Members whose text is a language key (a party's "title" and a leader's
// "name" are display texts and are exempt, see collectLanguageKeys).
const std::set<std::string> kKeyFields = {"title", "info", "duty", "message", "unit"};

// The whole string must match and have at least two characters: "TV" and "DAY_1" pass, "Hello" and
// "A" do not. This is how ordinary text in a key field is told apart from a key.
bool isLanguageKey(const std::string& s) { return std::regex_match(s, std::regex("[A-Z][A-Z0-9_]+")); }

}  // namespace

// Loads all three documents before checking any, because the later steps combine them. A document
// that fails to load leaves its one problem from load, and the checks that need it are skipped.
// The list is not emptied at the start, so a second run on the same object would add to the first
// one's lines.
std::vector<std::string> ContentChecker::run() {
    content_ = load(kContentFile);
    map_ = load(kMapFile);
    lang_ = load(kLangFile);
    if (lang_) checkLanguage();
    if (content_) checkContentDocument();
    if (map_) checkMapDocument();
    if (content_ && map_) checkAcross();
    if (map_) checkGeometry();
    if (lang_) checkUsedKeys();
    return problems_;
}

// On success the root is known to be an object, so the checks can iterate its members by key
// without testing it again.
std::optional<ordered_json> ContentChecker::load(const char* name) {
    JsonReadResult result = readJsonDocument(options_.contentDir / name);
    if (!result.document) {
        // The reader's message goes in as it is; there is no path inside the document to add yet.
        problems_.push_back(result.error);
        return std::nullopt;
    }
    if (!result.document->is_object()) {
        problems_.push_back(std::string(name) + ": the document is not a JSON object");
        return std::nullopt;
    }
    return result.document;
}

// The common form of a problem line is file, path within the document, then the fault, as in
// "file: parties.X.title: missing".
void ContentChecker::problem(const char* file, const std::string& path, const std::string& what) {
    problems_.push_back(std::string(file) + ": " + path + ": " + what);
}

// Finds node[key] and checks its type. The result points into the node, so it lives only as long
// as the document does, and null means the problem is already reported and the caller should not
// report it again.
const ordered_json* ContentChecker::member(const char* file, const ordered_json& node, const std::string& path,
                                           const std::string& key, ordered_json::value_t kind) {
    // At the root the path is empty, and joining without this test would give ".version" instead
    // of "version".
    std::string where = path.empty() ? key : path + "." + key;
    // A node that is not an object also ends here, so its members are reported as missing.
    if (!node.is_object() || !node.contains(key)) {
        problem(file, where, "missing");
        return nullptr;
    }
    const ordered_json& value = node[key];
    // number_float stands for a number of any sort, so 3 is accepted as well as 3.5; the other
    // kinds must match the stored type exactly.
    bool ok = kind == ordered_json::value_t::number_float ? value.is_number() : value.type() == kind;
    // The parser stores 5 as an unsigned integer, whose type differs from number_integer.
    // Comparing types would refuse it, so this overrides the result for both signs; 5.0 is still
    // refused.
    if (kind == ordered_json::value_t::number_integer) ok = value.is_number_integer();
    if (!ok) {
        problem(file, where, std::string("should be ") + kindName(kind) + ", is " + value.type_name());
        return nullptr;
    }
    return &value;
}

// Words for the "should be" half of a type problem. The default covers number_float, which member
// takes to mean any number.
const char* ContentChecker::kindName(ordered_json::value_t kind) {
    switch (kind) {
        case ordered_json::value_t::object:
            return "an object";
        case ordered_json::value_t::array:
            return "an array";
        case ordered_json::value_t::string:
            return "a text";
        case ordered_json::value_t::boolean:
            return "a boolean";
        case ordered_json::value_t::number_integer:
            return "an integer";
        default:
            return "a number";
    }
}

const ordered_json* ContentChecker::object(const char* f, const ordered_json& n, const std::string& p,
                                           const std::string& k) {
    return member(f, n, p, k, ordered_json::value_t::object);
}

const ordered_json* ContentChecker::array(const char* f, const ordered_json& n, const std::string& p,
                                          const std::string& k) {
    return member(f, n, p, k, ordered_json::value_t::array);
}

const ordered_json* ContentChecker::text(const char* f, const ordered_json& n, const std::string& p,
                                         const std::string& k) {
    return member(f, n, p, k, ordered_json::value_t::string);
}

// Takes whole numbers too; use integer where a fraction would be wrong.
const ordered_json* ContentChecker::number(const char* f, const ordered_json& n, const std::string& p,
                                           const std::string& k) {
    return member(f, n, p, k, ordered_json::value_t::number_float);
}

const ordered_json* ContentChecker::integer(const char* f, const ordered_json& n, const std::string& p,
                                            const std::string& k) {
    return member(f, n, p, k, ordered_json::value_t::number_integer);
}

// Checks each key for both languages, then for placeholders that exceed the arguments given, then
// for agreement between the two texts. Keys that kArgumentCounts does not list skip the second
// test only.
void ContentChecker::checkLanguage() {
    const ordered_json& lang = *lang_;
    // Called for the problem it may report; the value itself is not needed.
    number(kLangFile, lang, "", "version");
    for (const auto& [key, texts] : lang.items()) {
        // The version is a number beside the keys, not a pair of texts.
        if (key == "version") continue;
        // Holds an entry only for a language whose text exists, which the comparison after the
        // loop depends on.
        std::map<std::string, std::set<int>> used;
        for (const char* suffix : {"tr", "en"}) {
            if (!texts.is_object() || !texts.contains(suffix) || !texts[suffix].is_string()) {
                problem(kLangFile, key, std::string("no \"") + suffix + "\" text");
                continue;
            }
            const std::string text = texts[suffix].get<std::string>();
            if (text.empty()) problem(kLangFile, key, std::string("empty \"") + suffix + "\" text");
            used[suffix] = placeholders(text);
            auto count = kArgumentCounts.find(key);
            // Indices start at 0, so a key given 2 arguments may use {0} and {1}, and {2} is the
            // first one reported. The test for an empty set must come first, because rbegin of an
            // empty set cannot be read.
            if (count != kArgumentCounts.end() && !used[suffix].empty() && *used[suffix].rbegin() >= count->second) {
                problem(kLangFile, key + "." + suffix,
                        "uses {" + std::to_string(*used[suffix].rbegin()) + "} but is given " +
                            std::to_string(count->second) + " argument(s)");
            }
        }
        // With one text absent there is nothing to compare, and its absence is already reported.
        // Sets are compared, so the order and repetition of placeholders may differ: "{0} {1}"
        // agrees with "{1} {0}".
        if (used.size() == 2 && used["tr"] != used["en"])
            problem(kLangFile, key, "\"tr\" and \"en\" use different placeholders");
    }
}

// Walks the document depth first and adds the keys it finds to `keys`, building the path as it
// goes: members join with a dot, list elements add an index, as in "a.b[2].title". Values that are
// neither object nor array end the descent.
void ContentChecker::collectLanguageKeys(const char* file, const ordered_json& node, const std::string& path,
                                         std::map<std::string, std::string>& keys) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            std::string child = path.empty() ? key : path + "." + key;
            // One dot in the path means the node is the party itself, as in "parties.X". A title
            // deeper down, under "parties.X.y", has two dots and is still treated as a key.
            bool displayText =
                (key == "title" && path.rfind("parties.", 0) == 0 && std::count(path.begin(), path.end(), '.') == 1);
            // "name" is not among the key fields, so it counts as a key only below HQ.buildings.
            bool roomName = key == "name" && path.rfind("HQ.buildings.", 0) == 0;
            if (value.is_string() && (kKeyFields.count(key) || roomName) && !displayText &&
                isLanguageKey(value.get<std::string>())) {
                // emplace keeps the first place found, so a key used in many places is reported
                // once, with that place.
                keys.emplace(value.get<std::string>(), std::string(file) + ": " + child);
            }
            // Nothing below the map's top-level "cities" is collected. The file name is compared
            // as a string, since comparing two char pointers would test addresses, not text.
            if (file == std::string(kMapFile) && path.empty() && key == "cities") continue;
            collectLanguageKeys(file, value, child, keys);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            collectLanguageKeys(file, node[i], path + "[" + std::to_string(i) + "]", keys);
    }
}

// Needs lang_ to be loaded, which run makes sure of. The other two documents may be absent; their
// keys are then left out of the comparison.
void ContentChecker::checkUsedKeys() {
    std::map<std::string, std::string> keys;
    if (content_) collectLanguageKeys(kContentFile, *content_, "", keys);
    if (map_) collectLanguageKeys(kMapFile, *map_, "", keys);
    // Comes after the documents, so a key found in both is reported at its place in the document
    // rather than in the source.
    if (!options_.sourcesDir.empty()) scanSources(keys);
    for (const auto& [key, where] : keys) {
        if (!lang_->contains(key))
            problems_.push_back(where + ": language key \"" + key + "\" has no text in " + kLangFile);
    }
}

void ContentChecker::scanSources(std::map<std::string, std::string>& keys) {
    // Tests and fuzz targets look up missing keys on purpose.
    static const std::set<std::string> kSkipped = {".git", "tests", "fuzz", "content", "third_party",
                                                   "node_modules"};
    // With an error code the iterator's constructor reports an unreadable root here instead of
    // throwing, and it becomes one problem line like the rest.
    std::error_code error;
    fs::recursive_directory_iterator it(options_.sourcesDir, fs::directory_options::skip_permission_denied, error);
    if (error) {
        problems_.push_back("sources: cannot read " + options_.sourcesDir.string() + ": " + error.message());
        return;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Must be called before the loop's increment, which is what would enter the directory.
            // The names apply at any depth, and the prefix test also catches names such as
            // "build-debug".
            if (kSkipped.count(name) || name.rfind("build", 0) == 0) it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".hpp") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        for (const std::string& key : languageKeysInSource(buffer.str())) {
            // The path is relative to the sources root and written with forward slashes, so the
            // lines read the same on each platform.
            keys.emplace(key, fs::relative(it->path(), options_.sourcesDir).generic_string());
        }
    }
}

// Lets callers chain lookups without testing each step: a missing member gives a null value, and
// asking that for a member gives null again. The contains test is required, because operator[] on
// a const object must not be given an absent key.
const ordered_json& child(const ordered_json& node, const std::string& key) {
    // Static because a reference to it is returned and has to outlive the call.
    static const ordered_json kNull;
    return node.is_object() && node.contains(key) ? node[key] : kNull;
}

// Returns the keys in the order of the text, repeats included; scanSources drops the repeats
// through its map.
std::vector<std::string> languageKeysInSource(const std::string& source) {
    // The key must be a complete string literal right after the opening parenthesis:
    // lang("SURVEY_MESSAGE") is found, lang(key) is not. The word boundary keeps out longer names
    // that merely end in one of these, such as "mylang(". A new lookup function has to be added
    // here for its keys to be checked.
    static const std::regex kLookup(
        R"re((?:\bLang::text|\blang|\bMessageDialog::show|\bask|\blangTag)\s*\(\s*"([A-Z][A-Z0-9_]*)")re");
    std::vector<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kLookup); it != std::sregex_iterator(); ++it) {
        keys.push_back((*it)[1].str());
    }
    return keys;
}

// Makes a new checker for each call, so its list of problems starts empty.
std::vector<std::string> checkContent(const ContentCheckOptions& options) { return ContentChecker(options).run(); }

}  // namespace vorn::tools
