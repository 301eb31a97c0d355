#pragma once
// Song files under mp3/: a request name maps to a regular file inside the songs folder, or to
// nothing. Names with "..", separators, absolute forms, control or percent characters are
// refused, and so is any file whose real path (symlinks followed) leaves the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::server {

class SongFiles {
public:
    explicit SongFiles(std::filesystem::path dir);  // an empty path serves nothing

    // The file to send for the (already URL-decoded) name after "mp3/".
    std::optional<std::filesystem::path> resolve(std::string_view name) const;

private:
    std::filesystem::path root_;  // canonical, or empty
};

}  // namespace vorn::server
