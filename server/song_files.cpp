#include "server/song_files.h"

#include <algorithm>

namespace vorn::server {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxName = 255;

bool isSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
    // Letters, digits and a few marks only: no separators, no "%" (so no second decoding can
    // turn a name into a path), no control characters.
    return std::all_of(name.begin(), name.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
               u == '.' || u == '_' || u == '-';
    });
}

}  // namespace

SongFiles::SongFiles(fs::path dir) {
    if (dir.empty()) return;
    std::error_code ec;
    root_ = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root_, ec)) root_.clear();
}

std::optional<fs::path> SongFiles::resolve(std::string_view name) const {
    if (root_.empty() || !isSafeName(name)) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(root_ / fs::path(std::string(name)), ec);
    if (ec) return std::nullopt;
    // The real path must still lie directly inside the folder (a symlink may point elsewhere).
    if (real.parent_path() != root_) return std::nullopt;
    if (!fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

}  // namespace vorn::server
