/*
 * Turns slash-separated names into object trees or text, using one process-wide registry of
 * builders, texts and folders. Adding, instantiating and loading all check the form of the path
 * first and log an error when it is refused. Instantiating creates a root object and lets the
 * builder fill it. Loading text tries the registered texts and then the disk, where the resolved
 * location is checked as well as the name.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The transparent comparator std::less<> lets both maps be searched with a string_view without
// building a std::string.
struct Registry {
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::filesystem::path> folders;
};

Registry& registry() {
    static Registry r;
    return r;
}

// "Dialogs/MessageDialog" gives "MessageDialog"; a path without a slash is returned whole.
std::string lastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a missing file as false instead of throwing. Directories are
    // turned away here too, which matters because loadText also tries the bare name.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file stays below the folder even through symbolic links.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so a file that is not there passes this check and is turned down later by readFile.
    const auto base = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    auto b = base.begin();
    auto r = resolved.begin();
    // Whole path components are compared, not characters, so a base of /data/res does not match
    // /data/res2/x as a string prefix would.
    for (; b != base.end(); ++b, ++r) {
        if (r == resolved.end() || *b != *r) return false;
    }
    return true;
}

}  // namespace

bool Resources::isValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path) {
        if (c == '\\' || c == ':' || c == '\0') return false;
    }
    size_t start = 0;
    // Each pass checks one part between slashes. "a/../b" is refused at its second part, and
    // "a//b" at the empty part between the slashes.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Resources::addTemplate(std::string path, TemplateBuilder builder) {
    if (!isValidPath(path)) {
        Log::error("template path rejected: \"" + path + "\"");
        return;
    }
    // A second registration under the same path replaces the first.
    registry().templates[std::move(path)] = std::move(builder);
}

bool Resources::hasTemplate(std::string_view path) { return registry().templates.count(path) > 0; }

GameObject* Resources::instantiate(std::string_view path, GameObject* parent) {
    if (!isValidPath(path)) {
        Log::error("resource path rejected: \"" + std::string(path) + "\"");
        return nullptr;
    }
    const auto it = registry().templates.find(path);
    if (it == registry().templates.end()) {
        Log::error("no template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Copied: the builder may register templates itself.
    const TemplateBuilder builder = it->second;
    World::BuildScope build;
    GameObject* root = GameObject::create(lastPart(path), parent);
    builder(*root);
    return root;
}

void Resources::addText(std::string path, std::string text) {
    if (!isValidPath(path)) {
        Log::error("text asset path rejected: \"" + path + "\"");
        return;
    }
    registry().texts[std::move(path)] = std::move(text);
}

void Resources::addFolder(std::filesystem::path folder) { registry().folders.push_back(std::move(folder)); }

std::optional<std::string> Resources::loadText(std::string_view path) {
    if (!isValidPath(path)) {
        Log::error("resource path rejected: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    const auto it = registry().texts.find(path);
    // A registered text hides any file of the same name.
    if (it != registry().texts.end()) return it->second;
    for (const auto& folder : registry().folders) {
        for (const char* extension : {".json", ".txt", ""}) {
            // The extension is appended to the name, not swapped in, so "notes/v1.2" looks for
            // "notes/v1.2.json" first.
            const std::filesystem::path file = folder / (std::string(path) + extension);
            if (!staysInside(folder, file)) continue;
            // This tests whether a file was read, not whether it has content: an empty file ends
            // the search with an empty text.
            if (auto text = readFile(file)) return text;
        }
    }
    return std::nullopt;
}

void Resources::clear() { registry() = Registry{}; }

}  // namespace engine
