#pragma once
// The files of a preferences store on disk: the main file and its -wal and -shm journal
// companions. SQLite treats a main file of 0 bytes as a new database and then drops the
// journal beside it, even on a read-only connection, so a file is looked at before SQLite
// ever opens it, and a damaged one is set aside whole.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Nothing when the main file starts like a database, or is absent with no journal left;
// otherwise what is wrong ("empty file", "not a database file", "journal without its main file").
std::optional<std::string> storeFileProblem(const std::filesystem::path& file);

// Renames the main file and whichever companions exist to FILE.corrupt-TIMESTAMP (with the
// same suffixes), so they stay together. Returns the new name of the main file, or nothing
// (with `error` set) when any of them could not be moved: then the ones already moved are
// put back, so no companion is left beside a file it does not belong to.
std::optional<std::filesystem::path> setAsideStoreFiles(const std::filesystem::path& file, std::string& error);

// A private copy of a store's main file and journal, to read a store without touching it:
// SQLite's read-only access still writes a journal index beside the file, and cannot read
// at all where that index cannot be made. The copy is removed with the snapshot.
class StoreSnapshot {
public:
    // Nothing, with `error` set, when no consistent copy could be made.
    static std::unique_ptr<StoreSnapshot> take(const std::filesystem::path& file, std::string& error);
    ~StoreSnapshot();
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    explicit StoreSnapshot(std::filesystem::path folder);

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace engine
