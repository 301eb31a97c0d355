/*
 * Handles a preferences store purely as files, without calling SQLite: the main file and its -wal
 * and -shm companions. A store is judged by its size and first 16 bytes, renamed as a set under an
 * unused name, or copied to a temporary folder to be read there. Filesystem calls take an
 * error_code, so their failures come back as an empty result, with text where the caller passes
 * `error`.
 */
#include "engine/platform/sqlite_prefs_store_file.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdlib.h>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: the first 16 bytes

// UTC to the second, so two calls within one second give the same text; setAsideStoreFiles adds a
// counter for that case.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Does not follow links, so a dangling symlink also counts as occupying the name.
bool anyFileAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Size and change time of a file, to see whether it changed while being copied.
std::string fingerprint(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A journal that appears or vanishes between two fingerprints therefore changes the text as
    // well.
    if (ec) return "absent";
    const auto changed = fs::last_write_time(path, ec).time_since_epoch().count();
    return std::to_string(size) + "@" + std::to_string(changed);
}

}  // namespace

std::optional<std::string> storeFileProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // A new main file would make SQLite drop the journal as not belonging to it.
        const auto journal = fs::file_size(file.string() + "-wal", ec);
        // A missing journal sets ec and an empty one holds no entries, so both count as a fresh
        // start.
        if (!ec && journal > 0) return std::string("journal without its main file");
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;  // unreadable: SQLite's own open says why
    if (size == 0) return std::string("empty file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    // The length test comes first: a 10-byte file fails here even if those bytes match the magic.
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::string("not a database file");
    return std::nullopt;
}

std::optional<fs::path> setAsideStoreFiles(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    std::string target = base;
    // All three names must be free, because rename replaces an existing file without asking. If
    // the base name is taken, "-2" is tried next, then "-3".
    for (int n = 2; anyFileAt(target) || anyFileAt(target + "-wal") || anyFileAt(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);

    std::vector<std::pair<fs::path, fs::path>> moved;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        const fs::path to = target + suffix;
        if (!anyFileAt(from)) continue;
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = from.string() + ": " + ec.message();
            // Undone newest first. The message is built before this loop because the renames
            // overwrite ec.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return fs::path(target);
}

// file_ is built from folder_, so folder_ must stay declared first in the class.
StoreSnapshot::StoreSnapshot(fs::path folder) : folder_(std::move(folder)), file_(folder_ / "prefs.sqlite") {}

StoreSnapshot::~StoreSnapshot() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::unique_ptr<StoreSnapshot> StoreSnapshot::take(const fs::path& file, std::string& error) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vorn-prefs-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X's, hence the mutable string.
    if (!mkdtemp(pattern.data())) {
        error = "no folder for a copy of the store: " + std::string(std::strerror(errno));
        return nullptr;
    }
    // From here each early return also deletes the folder, through the destructor. make_unique
    // cannot reach the private constructor.
    std::unique_ptr<StoreSnapshot> snapshot(new StoreSnapshot(pattern));
    const fs::path journal = file.string() + "-wal";
    // A game writing meanwhile would leave the two copies out of step: copy again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string before = fingerprint(file) + "/" + fingerprint(journal);
        fs::copy_file(file, snapshot->file_, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + file.string() + ": " + ec.message();
            return nullptr;
        }
        const fs::path journalCopy = snapshot->file_.string() + "-wal";
        // A journal copied by an earlier attempt must not stay beside a newer main file if the
        // real journal has since gone.
        fs::remove(journalCopy, ec);
        if (fs::exists(journal, ec)) {
            fs::copy_file(journal, journalCopy, ec);
            if (ec) {
                error = "cannot copy " + journal.string() + ": " + ec.message();
                return nullptr;
            }
        }
        if (fingerprint(file) + "/" + fingerprint(journal) == before) return snapshot;
    }
    error = "the store kept changing while it was copied";
    return nullptr;
}

}  // namespace engine
