#pragma once
// The settings every screen and mini-game opens: language, music, effects, the steering
// scheme (driving screens only) and the way out of a mini-game. Opening pauses the game and
// its sounds; closing puts the time scale back (1 unless it was 0 when it opened), resumes
// the sounds and then runs the callback once.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "party/menu/controller_type.h"

namespace vorn {

class SettingsDialog : public engine::Component {
public:
    using ResultAction = std::function<void()>;

    // `_exitToMenu`: the scene the exit button loads, empty where there is no way out.
    static SettingsDialog* show(std::string_view _exitToMenu, ResultAction _resultAction = {});
    // The round gear button "settingsButton" in the top right corner of `parent` (a screen
    // moves it where its own widgets leave room); `onClick` opens the settings.
    static engine::GameObject* createButton(engine::GameObject& parent, std::function<void()> onClick);

    void onBackClick();
    void onLangClick();
    void onControllerClick();
    void onMusicClick();
    void onSoundFxClick();
    void onExitClick();

    // The picture of a scheme among `controllerSprites` (arrows, slide, tilt).
    static int controllerSpriteIndex(ControllerType type);

    ResultAction resultAction;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::GameObject> controllerButton;
    std::array<std::shared_ptr<engine::Sprite>, 3> controllerSprites;
    std::array<std::shared_ptr<engine::Sprite>, 2> musicSprites;
    std::array<std::shared_ptr<engine::Sprite>, 2> fxSprites;
    engine::Handle<engine::Image> controllerImage;
    engine::Handle<engine::Image> musicImage;
    engine::Handle<engine::Image> fxImage;
    engine::Handle<engine::Text> langText;
    // Says that the screen behind follows a new language fully on the next screen.
    engine::Handle<engine::GameObject> languageNote;
    float mTimeScale = 1.0f;
    std::string exitToMenu;

    bool isClosing() const { return closing_; }

private:
    void arrange();
    void showStates();
    bool closing_ = false;
    std::string openedIn_;
};

}  // namespace vorn
