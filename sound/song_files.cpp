#include "sound/song_files.h"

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
    if (var.empty() || var.front() == '.') return false;
    for (const char c : var) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool SongFiles::isResourceSong(std::string_view var) {
    return isValidName(var) && ContentsData::commonParams()["resourcesSongs"].containsAtList(var);
}

std::filesystem::path SongFiles::fileOf(std::string_view var) {
    if (!isValidName(var) || songFolder().empty()) return {};
    return songFolder() / (std::string(var) + ".mp3");
}

bool SongFiles::fileExists(std::string_view var) {
    const std::filesystem::path file = fileOf(var);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

SongFiles::Loaded SongFiles::load(std::string_view var) {
    Loaded loaded;
    if (isResourceSong(var)) {
        loaded.clip = engine::AudioClip::fromResource(resourcePath(var));
        return loaded;
    }
    if (fileExists(var)) {
        loaded.clip = engine::AudioClip::fromFile(fileOf(var), &loaded.error);
        if (!loaded.clip && loaded.error.empty()) loaded.error = "cannot read " + fileOf(var).string();
    }
    return loaded;
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("SongFiles", [] { songFolder().clear(); });
}  // namespace

}  // namespace vorn
