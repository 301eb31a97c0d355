#pragma once
// One answer of the front end: status, type, extra headers, and a body that is either a text
// or a stretch of a file (a song, whole or in part).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::server {

struct FileStretch {
    std::filesystem::path path;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string text;
    std::optional<FileStretch> file;  // when set, the body is this stretch instead of `text`
};

}  // namespace vorn::server
