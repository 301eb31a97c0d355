#pragma once
// The game's own pictures by resource name ("party-icons/dorvela"): the PNG file below
// "assets/" in the resource folders, decoded once and kept for the life of the process.
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace vorn {

class ResourcePictures {
public:
    // None, with a log line, when the picture is missing or unreadable.
    static std::shared_ptr<engine::Sprite> sprite(const std::string& name);
};

}  // namespace vorn
