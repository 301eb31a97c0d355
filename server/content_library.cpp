/*
 * Loads three JSON files into one set of documents and replaces the shared pointer when a later
 * load succeeds. There is no background thread: current checks the file times and reloads under
 * the mutex, so callers can wait on a reload. Snapshots already handed out stay alive and
 * unchanged through their shared pointers.
 */
#include "server/content_library.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "server/bounded_json.h"

namespace vorn::server {

namespace {

namespace fs = std::filesystem;
// loadAll picks these by position, so the order must stay data, map, language.
constexpr const char* kFiles[] = {"ContentsData.json", "Map.json", "Lang.json"};
// The documents nest about ten levels; a file far deeper is a mistake, not content.
constexpr std::size_t kMaxContentDepth = 64;

nlohmann::ordered_json readDocument(const fs::path& file, int& version) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read content file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json document;
    auto read = readJson(text.str(), kMaxContentDepth, document);
    if (read == JsonReadResult::TooDeep)
        throw std::runtime_error("content file " + file.string() + " nests deeper than " +
                                 std::to_string(kMaxContentDepth) + " levels");
    if (read != JsonReadResult::Ok || !document.is_object())
        throw std::runtime_error("content file " + file.string() + " is not a JSON object");
    auto it = document.find("version");
    if (it == document.end() || !it->is_number_integer())
        throw std::runtime_error("content file " + file.string() +
                                 " has no whole-number \"version\"");
    version = it->get<int>();
    return document;
}

// The set is returned only after all three files have loaded; a throw drops it whole, so a failed
// load cannot replace just one document.
std::shared_ptr<const ContentDocuments> loadAll(const fs::path& dir) {
    auto documents = std::make_shared<ContentDocuments>();
    documents->data = readDocument(dir / kFiles[0], documents->dataVersion);
    documents->map = readDocument(dir / kFiles[1], documents->mapVersion);
    documents->lang = readDocument(dir / kFiles[2], documents->langVersion);
    return documents;
}

}  // namespace

ContentLibrary::ContentLibrary(fs::path dir) : dir_(std::move(dir)) {
    // The times are taken before the files are read, so a file written during the load shows a
    // newer time at the next check and is read again.
    loadedChange_ = newestChange();
    documents_ = loadAll(dir_);
    lastCheck_ = Clock::now();
}

fs::file_time_type ContentLibrary::newestChange() const {
    auto newest = fs::file_time_type::min();
    for (const char* name : kFiles) {
        // With the error code a missing file is skipped instead of throwing; if none can be
        // examined, the result is the minimum time.
        std::error_code ec;
        auto time = fs::last_write_time(dir_ / name, ec);
        if (!ec && time > newest) newest = time;
    }
    return newest;
}

std::shared_ptr<const ContentDocuments> ContentLibrary::current() {
    std::lock_guard lock(mutex_);
    auto now = Clock::now();
    if (reloadRequested_ || now - lastCheck_ >= std::chrono::seconds(1)) {
        lastCheck_ = now;
        auto change = newestChange();
        // Any difference counts, so a newest time that moves backwards also triggers a reload.
        if (reloadRequested_ || change != loadedChange_) {
            reloadRequested_ = false;
            // Recorded before the attempt, so a broken file is tried and logged once, not every
            // second until it changes.
            loadedChange_ = change;
            reloadLocked();
        }
    }
    return documents_;
}

// Only sets a flag, but takes the mutex to do so, which rules out calling it from inside a signal
// handler.
void ContentLibrary::requestReload() {
    std::lock_guard lock(mutex_);
    reloadRequested_ = true;
}

// The caller must hold mutex_. documents_ is assigned only once loadAll has returned, so a throw
// leaves the old set in place.
void ContentLibrary::reloadLocked() {
    try {
        documents_ = loadAll(dir_);
        engine::Log::info("content reloaded: data " + std::to_string(documents_->dataVersion) +
                          ", map " + std::to_string(documents_->mapVersion) + ", lang " +
                          std::to_string(documents_->langVersion));
    } catch (const std::exception& e) {
        engine::Log::error(std::string("content reload failed, keeping the previous documents: ") +
                           e.what());
    }
}

}  // namespace vorn::server
