#pragma once
// The content, map and language documents served by login, read from a folder and re-read
// when a file changes on disk or on request (SIGHUP). Readers get an immutable snapshot.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn::server {

struct ContentDocuments {
    nlohmann::ordered_json data;  // ContentsData.json
    nlohmann::ordered_json map;   // Map.json
    nlohmann::ordered_json lang;  // Lang.json
    int dataVersion = 0;
    int mapVersion = 0;
    int langVersion = 0;
};

class ContentLibrary {
public:
    // Reads the three files; throws std::runtime_error naming the file that is missing,
    // unreadable, not a JSON object or without a whole-number "version".
    explicit ContentLibrary(std::filesystem::path dir);

    // The current snapshot; at most once a second looks for changed files first. A changed
    // file that fails to load keeps the previous documents (with a log line).
    std::shared_ptr<const ContentDocuments> current();

    // The next `current` re-reads the files whatever their times.
    void requestReload();

private:
    using Clock = std::chrono::steady_clock;
    std::filesystem::file_time_type newestChange() const;
    void reloadLocked();

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::shared_ptr<const ContentDocuments> documents_;
    std::filesystem::file_time_type loadedChange_{};
    Clock::time_point lastCheck_{};
    bool reloadRequested_ = false;
};

}  // namespace vorn::server
