#pragma once
// The window demo's pace: how many game frames are stepped for each frame shown. The
// mini-games and the count of election night run at `--speed`; the hubs, the menus and every
// dialog run at the game's own pace, since the bots decide there within a second or two and a
// viewer would otherwise miss what was chosen and what a message said.
#include <string_view>

namespace vorn {

class DemoPace {
public:
    static int framesPerShown(std::string_view scene, bool dialogOpen, int speed);
};

}  // namespace vorn
