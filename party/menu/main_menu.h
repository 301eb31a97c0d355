#pragma once
// The first screen ("MainMenu"): new game, continue, load a saved game, a friend's game by
// its invitation code, the tutorial, the settings and the games account. Continue is offered
// only once start-up has finished and the active slot really holds a game.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class MainMenu : public engine::Component {
public:
    static engine::Handle<MainMenu> instance;
    static void registerScene();
    // What stands at the back of the square in place of the plain building: the
    // headquarters' own model, which that screen installs when it registers.
    static inline std::function<void(engine::GameObject& world)> backdropModel;

    void onNewGameClick();
    void onContinueGameClick();
    void onLoadGameClick();
    void onLoadInvitationClick();
    void onHowToPlayClick();
    void onSettingsClick();
    void kestrelGamePlayLogInOut();
    void onAvatarSystemReady();

    engine::Handle<engine::GameObject> avatarSystemRoot;
    engine::Handle<engine::Button> continueButton;
    engine::Handle<engine::Text> userIdDBText;
    engine::Handle<engine::Image> kestrelButtonImage;
    engine::Handle<engine::GameObject> waitPanel;

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine startMenu();
    void openHeadquarters();
    void setContinueUsable(bool usable);
};

}  // namespace vorn
