#pragma once
// PNG files of RGBA pixels, rows from the top.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// False, with an error line, when the file cannot be written.
bool writePng(const std::filesystem::path& file, const PixelImage& image);
std::optional<PixelImage> readPng(const std::filesystem::path& file);
// The same from the bytes of a PNG file; `what` names them in the error line.
std::optional<PixelImage> readPngBytes(std::string_view bytes, std::string_view what);

}  // namespace engine
