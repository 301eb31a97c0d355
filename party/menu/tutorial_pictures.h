#pragma once
// The tutorial's pictures: small scenes made of the game's own models (the bus on the road,
// the map's provinces, a rally, a shoot-out, the headquarters, the money, election night),
// each photographed once into a texture by its own camera, then taken down.
#include <memory>
#include <vector>

#include "engine/ui/sprite.h"

namespace vorn {

class TutorialPictures {
public:
    static constexpr int kPages = 7;

    struct Page {
        std::shared_ptr<engine::Sprite> picture;
    };
    // Starts the photographs on first use; the pictures fill in after the next drawn frame.
    static std::vector<Page> pages();
    // Whether the photographs have been taken in this process.
    static bool taken();
};

}  // namespace vorn
