/*
 * Answers a picture request from a map keyed by address, or downloads and decodes the picture and
 * then answers. getSprite adds to the map only when the body decodes to a picture with a size; a
 * failure answers with an empty sprite and leaves the map as it was. The caller is answered last,
 * after the holder object is gone.
 */
#include "party/cached_textures.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/net/http_client.h"
#include "engine/render/png_image.h"
#include "engine/render/texture.h"

namespace vorn {

std::map<std::string, std::shared_ptr<engine::Sprite>>& CachedTextures::sprites() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    return cache;
}

void CachedTextures::getSprite(const std::string& url, ResultAction action) {
    if (auto found = sprites().find(url); found != sprites().end()) {
        if (action) action(found->second);
        return;
    }
    // The holder lives as long as the request; the handle tells whether something else destroyed
    // it first.
    engine::Handle<engine::GameObject> holder(engine::GameObject::create("CachedTexture"));
    engine::HttpClient::current().get(url, [url, holder, action = std::move(action)](const engine::HttpResult& result) {
        std::shared_ptr<engine::Sprite> sprite;
        if (!result.ok()) {
            engine::Log::warning("cached texture: " + url + ": " + result.error);
        } else if (std::optional<engine::PixelImage> image = engine::readPngBytes(result.body, url);
                   image && image->width > 0 && image->height > 0) {
            sprite = engine::Sprite::fromTexture(engine::Texture::fromPixels(image->width, image->height, std::move(image->rgba)));
            // Until this entry exists, another request for the address starts a download of its
            // own, and the later result replaces the earlier.
            sprites()[url] = sprite;
        } else {
            engine::Log::warning("cached texture: " + url + " is not a picture");
        }
        if (engine::GameObject* object = holder.get()) object->destroy();
        if (action) action(sprite);
    });
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("CachedTextures", [] { CachedTextures::sprites().clear(); });
}  // namespace

}  // namespace vorn
