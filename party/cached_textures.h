#pragma once
// Pictures downloaded by address, kept for the life of the process. A failed or unusable
// download (no network, an HTTP error, a body that is not a PNG picture) answers its caller
// too, with nothing; a failure is not cached, so a later request tries again.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace vorn {

class CachedTextures {
public:
    using ResultAction = std::function<void(std::shared_ptr<engine::Sprite> sprite)>;

    // A cached address answers at once; otherwise after the download, on the main thread.
    static void getSprite(const std::string& url, ResultAction action);

    static std::map<std::string, std::shared_ptr<engine::Sprite>>& sprites();
};

}  // namespace vorn
