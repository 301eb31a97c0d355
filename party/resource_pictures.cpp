/*
 * Returns a sprite from a process-wide map when the name was asked for before, and otherwise
 * reads, decodes and uploads the PNG. Callers share one sprite per name. The map has no lock, so
 * calls must not overlap on different threads.
 */
#include "party/resource_pictures.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/png_image.h"
#include "engine/render/texture.h"

namespace vorn {

std::shared_ptr<engine::Sprite> ResourcePictures::sprite(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::shared_ptr<engine::Sprite> picture;
    const std::string path = "assets/" + name + ".png";
    if (std::optional<std::string> bytes = engine::Resources::loadText(path)) {
        // Bytes that do not decode leave the picture null, and that null is cached just like a
        // missing file's.
        if (std::optional<engine::PixelImage> image = engine::readPngBytes(*bytes, path)) {
            picture = engine::Sprite::fromTexture(engine::Texture::fromPixels(image->width, image->height, std::move(image->rgba)));
        }
    } else {
        engine::Log::warning("picture " + name + " is not among the resources");
    }
    // A missing picture is remembered too, so a list of lines logs it once.
    cache[name] = picture;
    return picture;
}

}  // namespace vorn
