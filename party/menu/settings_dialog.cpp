/*
 * Builds the settings dialog, shows it over a stopped game and applies each change at once. `show`
 * registers the template on first use, hides the buttons that do not suit the scene, centres the
 * rest and then stops sounds and time. The click handlers change the language, sound or steering
 * setting and call `showStates`, which reads the settings back, so the dialog keeps no copy of
 * them. Leaving goes through `onBackClick` or `onExitClick`; both set `closing_`, after which
 * every handler ignores further taps.
 */
#include "party/menu/settings_dialog.h"

#include <algorithm>
#include <vector>

#include "core/scene_transition.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/menu/menu_icons.h"
#include "sound/vorn_sounds.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr float kRoundButton = 190.0f;
// Distance between the centres of neighbouring buttons. The holders are 260 wide, so 30 stays free
// between them.
constexpr float kRoundSpacing = 290.0f;

// The screens that are a hub or a menu have no way out to offer.
bool hidesExit(const std::string& scene) {
    // The names are compared whole, so a scene that merely contains one of them still gets its
    // exit.
    for (std::string_view name : {SceneNames::kCustomize, SceneNames::kHQ, SceneNames::kMap, SceneNames::kCity, SceneNames::kMainMenu}) {
        if (scene == name) return true;
    }
    return false;
}

std::string upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A round button with its picture (or text) inside and its label key under it.
GameObject* roundButton(GameObject& parent, const char* name, const char* labelKey, float x,
                        std::function<void()> onClick) {
    // The holder carries the name that `arrange` searches for, and the picture inside must stay
    // called "button", since `iconIn` and the language text find it by that name. Moving or hiding
    // the holder takes the label along.
    GameObject* holder = UiFactory::node(parent, name);
    UiFactory::rect(*holder).place({0.5f, 0.5f}, {260, 300}, {x, 30});
    GameObject* button = UiFactory::image(*holder, "button", Theme::primary, Theme::circle());
    UiFactory::rect(*button).place({0.5f, 1.0f}, {kRoundButton, kRoundButton}, {0, 0}, {0.5f, 1.0f});
    button->addComponent<engine::Button>()->addListener(std::move(onClick));
    engine::Text* label = WalletLayout::text(*holder, labelKey, labelKey, 32, {0, -110}, {260, 80});
    label->font = Theme::boldFont();
    return holder;
}

// Expects a holder made by `roundButton`; the child is used without a test. The sprite stays unset
// here and comes from `showStates`.
engine::Image* iconIn(GameObject& holder) {
    GameObject* button = holder.findChild("button");
    engine::Image* icon = WalletLayout::icon(*button, "icon", {0, 0}, {120, 120}, Theme::lightText);
    // The icon lies over the button, so it must not catch the taps meant for it.
    icon->raycastTarget = false;
    return icon;
}

void buildSettingsDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1240, 780});
    auto* dialog = root.addComponent<SettingsDialog>();
    dialog->insideBgr = panel;
    WalletLayout::text(*panel, "SETTINGS", "SETTINGS", 52, {0, 310}, {1100, 100}, Theme::primary)->font =
        Theme::boldFont();

    // The x values from -435 to 435 fit four visible buttons; `arrange` replaces them when the
    // dialog is shown.
    GameObject* lang = roundButton(*panel, "langButton", "LANGUAGE", -435, engine::bindMethod(*dialog, &SettingsDialog::onLangClick));
    dialog->langText = WalletLayout::text(*lang->findChild("button"), "langText", "", 64, {0, 0}, {170, 120}, Theme::lightText);
    dialog->langText->font = Theme::boldFont();
    GameObject* music = roundButton(*panel, "musicButton", "MUSIC", -145, engine::bindMethod(*dialog, &SettingsDialog::onMusicClick));
    dialog->musicImage = iconIn(*music);
    GameObject* fx = roundButton(*panel, "fxButton", "SOUND_EFFECTS", 145, engine::bindMethod(*dialog, &SettingsDialog::onSoundFxClick));
    dialog->fxImage = iconIn(*fx);
    GameObject* controller =
        roundButton(*panel, "controllerButton", "CONTROLLER", 435, engine::bindMethod(*dialog, &SettingsDialog::onControllerClick));
    dialog->controllerImage = iconIn(*controller);
    dialog->controllerButton = controller;

    GameObject& note = WalletLayout::text(*panel, "LANGUAGE_NEXT_SCREEN", "LANGUAGE_NEXT_SCREEN", 30, {0, -190},
                                          {1100, 50}, Theme::primary)->gameObject();
    // Starts hidden; `onLangClick` decides when the note applies.
    note.setActive(false);
    dialog->languageNote = &note;

    GameObject* row = UiFactory::node(*panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0.0f}, {1100, 110}, {0, 40}, {0.5f, 0.0f});
    dialog->homeButton = WalletLayout::button(*row, "homeButton", "SETTINGS_EXIT", {-220, 0}, {400, 100}, Theme::danger,
                                              engine::bindMethod(*dialog, &SettingsDialog::onExitClick));
    WalletLayout::button(*row, "backButton", "BACK", {220, 0}, {400, 100}, Theme::ok,
                         engine::bindMethod(*dialog, &SettingsDialog::onBackClick));

    using Icon = MenuIcons::Icon;
    // The order of these arrays is a contract: `controllerSpriteIndex` returns 0 for arrows, 1 for
    // slide and 2 for tilt, and `showStates` takes index 0 for off and 1 for on.
    dialog->controllerSprites = {MenuIcons::get(Icon::Arrows), MenuIcons::get(Icon::Slide), MenuIcons::get(Icon::Tilt)};
    dialog->musicSprites = {MenuIcons::get(Icon::MusicOff), MenuIcons::get(Icon::MusicOn)};
    dialog->fxSprites = {MenuIcons::get(Icon::FxOff), MenuIcons::get(Icon::FxOn)};
}

// Checks first, so opening the dialog again does not register the template twice.
void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/SettingsDialog"))
        engine::Resources::addTemplate("Dialogs/SettingsDialog", buildSettingsDialog);
}

}  // namespace

GameObject* SettingsDialog::createButton(GameObject& parent, std::function<void()> onClick) {
    GameObject* button = UiFactory::image(parent, "settingsButton", Theme::primary, Theme::circle());
    UiFactory::rect(*button).place({1, 1}, {130, 130}, {-50, -50}, {1, 1});
    button->addComponent<engine::Button>()->addListener(std::move(onClick));
    engine::Image* gear = WalletLayout::icon(*button, "icon", {0, 0}, {86, 86}, Theme::lightText);
    gear->sprite = MenuIcons::get(MenuIcons::Icon::Gear);
    gear->raycastTarget = false;
    return button;
}

int SettingsDialog::controllerSpriteIndex(ControllerType type) {
    switch (type) {
        case ControllerType::ARROW: return 0;
        case ControllerType::GYRO: return 2;
        // Any scheme other than arrows and tilt gets the slide picture, so a new ControllerType
        // needs its own case and sprite.
        default: return 1;
    }
}

SettingsDialog* SettingsDialog::show(std::string_view _exitToMenu, ResultAction _resultAction) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("SettingsDialog", true);
    // Returns before anything is paused, so a dialog that could not be created leaves the game
    // running.
    if (!root) return nullptr;
    auto* dialog = root->getComponent<SettingsDialog>();
    dialog->exitToMenu = std::string(_exitToMenu);
    dialog->resultAction = std::move(_resultAction);
    const std::string scene = SceneTransition::currentScene();
    // The exit needs both a scene that allows it and a target to load. The visibility of both
    // optional buttons must be settled before `arrange`, which counts the active ones.
    if (dialog->homeButton) dialog->homeButton->setActive(!hidesExit(scene) && !dialog->exitToMenu.empty());
    // The prefix is searched anywhere in the scene's name, not just at its start.
    if (dialog->controllerButton) dialog->controllerButton->setActive(scene.find(SceneNames::kRoadPrefix) != std::string::npos);
    dialog->openedIn_ = Lang::suffix();
    dialog->arrange();
    dialog->showStates();
    VornSounds::pause();
    // The old scale must be read before it is set to 0, because `onBackClick` uses it to tell a
    // running game from one that was already stopped.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (dialog->insideBgr) DialogSupport::scaleIn(*dialog->insideBgr, 0.8f);
    return dialog;
}

// The buttons that show sit centred in their rows.
void SettingsDialog::arrange() {
    GameObject* panel = insideBgr.get();
    if (!panel) return;
    std::vector<GameObject*> shown;
    for (const char* name : {"langButton", "musicButton", "fxButton", "controllerButton"}) {
        GameObject* holder = panel->findChild(name);
        if (holder && holder->activeSelf()) shown.push_back(holder);
    }
    // Half the total span to the left of the centre. Four buttons start at -290 * 3 / 2 = -435 and
    // follow at -145, 145 and 435; with the steering button hidden, three stand at -290, 0 and
    // 290.
    const float first = -kRoundSpacing * static_cast<float>(shown.size() - 1) / 2.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        UiFactory::rect(*shown[i]).setAnchoredPosition({first + kRoundSpacing * static_cast<float>(i), 30});
    }
    // With the exit hidden the back button moves from 220 to the middle of its row.
    const bool exit = homeButton && homeButton->activeSelf();
    if (GameObject* back = panel->findDescendant("backButton")) UiFactory::rect(*back).setAnchoredPosition({exit ? 220.0f : 0.0f, 0});
}

void SettingsDialog::showStates() {
    // Each widget is tested through its handle, so one that is gone is skipped and the others are
    // still refreshed.
    if (engine::Image* image = musicImage.get()) image->sprite = musicSprites[VornSounds::musicState() ? 1 : 0];
    if (engine::Image* image = fxImage.get()) image->sprite = fxSprites[VornSounds::fxState() ? 1 : 0];
    if (engine::Image* image = controllerImage.get())
        image->sprite = controllerSprites[controllerSpriteIndex(ControllerSetting::get())];
    if (engine::Text* text = langText.get()) text->setText(upper(Lang::suffix()));
}

void SettingsDialog::onLangClick() {
    if (closing_) return;
    // Switches between two languages; any suffix other than "tr" leads to "tr". The new suffix
    // must be set before the texts are refreshed below.
    Lang::setSuffix(Lang::suffix() == "tr" ? "en" : "tr");
    showStates();
    // The screen behind speaks the new language too, not only this dialog.
    Lang::executeHierarchy(DialogSupport::canvas(), false);
    // Only the main menu is all keyed texts; elsewhere the texts composed when the screen was
    // built (a day count, a party's sign) keep their language until the next screen.
    if (GameObject* note = languageNote.get())
        note->setActive(SceneTransition::currentScene() != SceneNames::kMainMenu && Lang::suffix() != openedIn_);
}

void SettingsDialog::onControllerClick() {
    if (closing_) return;
    // Steps to the scheme after the stored one and saves it first, since `showStates` reads the
    // stored value.
    const ControllerType type = ControllerSetting::next(ControllerSetting::get());
    ControllerSetting::set(type);
    showStates();
    // Steering that is already on the screen is told directly, so the new scheme applies without
    // reloading the scene. Where no such object or listener exists, the saved setting is all that
    // changes.
    if (GameObject* steering = GameObject::find("TouchController", true)) {
        if (auto* listener = steering->getComponent<ControllerTypeListener>()) listener->setControllerType(type);
    }
}

void SettingsDialog::onMusicClick() {
    if (closing_) return;
    VornSounds::setMusicState(!VornSounds::musicState());
    showStates();
}

void SettingsDialog::onSoundFxClick() {
    if (closing_) return;
    VornSounds::setFxState(!VornSounds::fxState());
    showStates();
}

void SettingsDialog::onExitClick() {
    if (closing_ || exitToMenu.empty()) return;
    // A refused screen change leaves the dialog open over the paused game.
    if (!SceneTransition::load(exitToMenu)) return;
    // Set after the load is accepted; set earlier, a refused change would leave an open dialog
    // whose buttons no longer respond. The result callback is not run on this way out.
    closing_ = true;
    // The sounds of the screen being left go with it; the next screen starts its own.
    VornSounds::unPause();
}

void SettingsDialog::onBackClick() {
    if (closing_) return;
    closing_ = true;
    // The closing step may run after the dialog is destroyed, so it holds a handle and looks the
    // dialog up again instead of keeping a raw pointer.
    engine::Handle<SettingsDialog> self(this);
    auto finish = [self] {
        SettingsDialog* dialog = self.get();
        if (!dialog) return;
        // A dialog opened over a stopped game leaves it stopped. Time and sound are restored
        // before the callback, which therefore runs in the resumed state.
        engine::Time::setTimeScale(dialog->mTimeScale != 0.0f ? 1.0f : 0.0f);
        VornSounds::unPause();
        // The callback is moved into a local before it is called. A moved-from std::function has
        // an unspecified value, so the member is cleared explicitly and cannot run a second time.
        if (auto action = std::move(dialog->resultAction)) {
            dialog->resultAction = nullptr;
            action();
        }
        dialog->gameObject().destroy();
    };
    DialogSupport::scaleOutThen(insideBgr.get(), finish);
}

}  // namespace vorn
