#pragma once
// A group of objects that all show one appearance slot of a custom party (its logo, its
// background colour, its logo colour), on screen panels and in the logo rig alike.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace vorn {

struct TaggedObjects {
    std::string tag;
    std::vector<engine::Handle<engine::GameObject>> objectItems;

    // "logo": `value` is the picture's resource name, shown by each object's picture (a
    // mesh's texture or a UI image's sprite). "color": `value` is a hex colour, tinting each
    // object's mesh picture first, else its image, else its text. Other types do nothing.
    void exec(std::string_view type, std::string_view value) const;
};

}  // namespace vorn
