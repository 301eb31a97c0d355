#pragma once
// The generator as a screen of its own ("PrepareCustomLogo"): it makes the party's pictures
// behind a short wait and then loads the screen it was asked for.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace vorn {

class PrepareCustomLogo : public engine::Component {
public:
    static std::string gotoScene;
    // Remembers `scene` and loads "PrepareCustomLogo", which loads `scene` when done.
    static void afterLoadScene(std::string_view scene);
    static void registerScene();

protected:
    void start() override;

private:
    engine::Routine run();
};

}  // namespace vorn
