#pragma once
// The small white pictures of the menus, drawn once in code (tinted by the image colour):
// the steering schemes, music and effects on and off.
#include <memory>

#include "engine/ui/sprite.h"

namespace vorn {

class MenuIcons {
public:
    enum class Icon { Arrows, Slide, Tilt, MusicOff, MusicOn, FxOff, FxOn, Gear, Question };
    static std::shared_ptr<engine::Sprite> get(Icon icon);
};

}  // namespace vorn
