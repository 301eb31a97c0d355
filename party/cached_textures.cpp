#include "party/cached_textures.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/render/png_image.h"
#include "engine/render/texture.h"

namespace vorn {

namespace {

std::filesystem::path temporaryFile() {
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) dir = ".";
    return dir / ("vorn-cached-texture-" + std::to_string(counter++) + ".png");
}

std::shared_ptr<engine::Sprite> readSprite(const std::filesystem::path& file) {
    std::optional<engine::Image> image = engine::readPng(file);
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    auto texture = engine::Texture::fromPixels(image->width, image->height, std::move(image->rgba));
    return texture ? engine::Sprite::fromTexture(texture) : nullptr;
}

}  // namespace

std::map<std::string, std::shared_ptr<engine::Sprite>>& CachedTextures::sprites() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    return cache;
}

void CachedTextures::getSprite(const std::string& url, ResultAction action) {
    if (auto found = sprites().find(url); found != sprites().end()) {
        if (action) action(found->second);
        return;
    }
    engine::Handle<engine::GameObject> holder(engine::GameObject::create("CachedTexture"));
    const std::filesystem::path file = temporaryFile();
    engine::HttpClient::current().download(
        url, file, {}, [url, file, holder, action = std::move(action)](const engine::HttpResult& result) {
            std::shared_ptr<engine::Sprite> sprite;
            if (result.ok()) {
                sprite = readSprite(file);
                if (!sprite) engine::Log::warning("cached texture: " + url + " is not a picture");
            } else {
                engine::Log::warning("cached texture: " + url + ": " + result.error);
            }
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            if (sprite) sprites()[url] = sprite;
            if (engine::GameObject* object = holder.get()) object->destroy();
            if (action) action(sprite);
        });
}

}  // namespace vorn
