/*
 * Decides where a song's sound comes from and opens it. Names pass isValidName before a file path
 * is built, so a bad name gives an empty path, and load then returns an empty result. The folder
 * is shared static state: song files are found only once it is set, and the reset hook at the end
 * clears it.
 */
#include "sound/song_files.h"

#include <algorithm>
#include <system_error>

#include "engine/core/reset_registry.h"
#include "state/contents_data.h"

namespace vorn {

namespace {

std::filesystem::path& songFolder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void SongFiles::setFolder(std::filesystem::path folder) { songFolder() = std::move(folder); }
const std::filesystem::path& SongFiles::folder() { return songFolder(); }

bool SongFiles::isValidName(std::string_view var) {
    if (var.empty() || var.size() > kMaxNameLength) return false;
    return std::all_of(var.begin(), var.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Spelled-out ranges keep the process locale from admitting other letters; dots and
        // slashes fail, so "../a" is refused.
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    });
}

bool SongFiles::isResourceSong(std::string_view var) {
    return isValidName(var) && ContentsData::commonParams()["resourcesSongs"].containsAtList(var);
}

std::filesystem::path SongFiles::fileOf(std::string_view var) {
    if (!isValidName(var) || songFolder().empty()) return {};
    return songFolder() / (std::string(var) + ".mp3");
}

std::filesystem::path SongFiles::downloadFileOf(std::string_view var) {
    const std::filesystem::path file = fileOf(var);
    return file.empty() ? file : std::filesystem::path(file.string() + ".download");
}

bool SongFiles::fileExists(std::string_view var) {
    const std::filesystem::path file = fileOf(var);
    std::error_code ec;
    // symlink_status looks at the link itself, where status would follow it to its target; with
    // the error code a missing file gives false instead of an exception.
    return !file.empty() && std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::regular;
}

SongFiles::Loaded SongFiles::load(std::string_view var) {
    Loaded loaded;
    if (isResourceSong(var)) {
        loaded.clip = engine::AudioClip::streamResource(resourcePath(var));
        return loaded;
    }
    if (fileExists(var)) {
        loaded.clip = engine::AudioClip::streamFile(fileOf(var), &loaded.error);
        // A failure without a reason gets one here, or the caller would take it for a missing
        // song.
        if (!loaded.clip && loaded.error.empty()) loaded.error = "cannot read " + fileOf(var).string();
    }
    return loaded;
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("SongFiles", [] { songFolder().clear(); });
}  // namespace

}  // namespace vorn
