#pragma once
// With VORN_BENCH_SHOTS=DIR set, a frame row leaves its last frame in DIR/NAME.png, so a change
// made for speed can be checked for its look against the same view.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/png_image.h"
#include "engine/render/renderer.h"

namespace bench {

inline void writeViewShot(std::string row) {
    const char* dir = std::getenv("VORN_BENCH_SHOTS");
    if (!dir || !*dir) return;
    for (char& c : row) {
        if (c == ':' || c == '/') c = '_';
    }
    engine::PixelImage image;
    image.width = engine::Renderer::screenWidth();
    image.height = engine::Renderer::screenHeight();
    image.rgba = engine::Renderer::readScreenPixels();
    engine::writePng(std::filesystem::path(dir) / (row + ".png"), image);
}

}  // namespace bench
