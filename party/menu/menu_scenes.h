#pragma once
// The party screens' scenes: "MainMenu", "PrepareStart" and "PrepareCustomLogo".
namespace vorn {

class MenuScenes {
public:
    static void registerAll();
};

}  // namespace vorn
