/*
 * Converts between RGBA pixel buffers and PNG through libpng's simplified API. Writing checks the
 * buffer and makes a single call. Reading has two steps: the file and memory readers each start a
 * png_image, then share finishRead, which allocates the pixels and decodes. Failures are logged
 * and returned as false or an empty optional.
 */
#include "engine/render/png_image.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/core/log.h"

namespace engine {

bool writePng(const std::filesystem::path& file, const PixelImage& image) {
    // libpng is handed a bare pointer without a length, so a short buffer would be read past its
    // end. A 2 by 3 image must hold exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::error("PNG: refusing to write an image whose pixels do not match its size");
        return false;
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, matching the size check above.
    if (!png_image_write_to_file(&out, file.string().c_str(), 0, image.rgba.data(), 0, nullptr)) {
        Log::error("PNG: cannot write " + file.string() + ": " + out.message);
        return false;
    }
    return true;
}

namespace {

// Decodes a PNG whose reading `begin` has started into RGBA rows.
std::optional<PixelImage> finishRead(png_image& in, bool begun, const std::string& what) {
    if (!begun) {
        Log::error("PNG: cannot read " + what + ": " + in.message);
        return std::nullopt;
    }
    // Starting the read fills in the file's own format, so RGBA is set after it, and before
    // PNG_IMAGE_SIZE, which depends on the format.
    in.format = PNG_FORMAT_RGBA;
    PixelImage image;
    image.width = static_cast<int>(in.width);
    image.height = static_cast<int>(in.height);
    image.rgba.resize(PNG_IMAGE_SIZE(in));
    if (!png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr)) {
        Log::error("PNG: cannot decode " + what + ": " + in.message);
        png_image_free(&in);
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<PixelImage> readPng(const std::filesystem::path& file) {
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    const bool begun = png_image_begin_read_from_file(&in, file.string().c_str()) != 0;
    return finishRead(in, begun, file.string());
}

std::optional<PixelImage> readPngBytes(std::string_view bytes, std::string_view what) {
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    // Decoding finishes before this function returns, so the bytes need to live only for the call.
    const bool begun = png_image_begin_read_from_memory(&in, bytes.data(), bytes.size()) != 0;
    return finishRead(in, begun, std::string(what));
}

}  // namespace engine
