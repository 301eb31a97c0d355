/*
 * Bundles the scene registration of the three party screens, so that a single call covers them.
 */
#include "party/menu/menu_scenes.h"

#include "party/logo/prepare_custom_logo.h"
#include "party/menu/main_menu.h"
#include "party/menu/prepare_start.h"

namespace vorn {

void MenuScenes::registerAll() {
    MainMenu::registerScene();
    PrepareStart::registerScene();
    PrepareCustomLogo::registerScene();
}

}  // namespace vorn
