// The tutorial, the settings and the invitation code by taps.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "party/menu/controller_type.h"
#include "party/menu/how_to_play.h"
#include "party/menu/invitation_dialog.h"
#include "party/menu/settings_dialog.h"
#include "party/menu/tutorial_pictures.h"
#include "sound/vorn_audio_source.h"
#include "sound/vorn_sounds.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/party/menu/menu_fixture.h"
#include "ui/screen_frame.h"

namespace vorn::test {
namespace {

// Path of the settings window's inner panel, to which the tests append the button they want. It is
// a plain C string, so it has to be wrapped in std::string before anything can be added.
constexpr const char* kSettings = "Canvas/SettingsDialog/insideBgr";

class MenuDialogsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Plain screens to open the settings over, named as the game's screens are.
        for (const char* name : {"HQ", "Road2", "TV"}) engine::SceneRegistry::add(name, [] { ScreenFrame::build({}); });
    }
    // Takes out the same names that SetUp added, so that later tests in this process do not find
    // these plain screens.
    void TearDown() override {
        for (const char* name : {"HQ", "Road2", "TV"}) engine::SceneRegistry::remove(name);
        MenuTest::TearDown();
    }
    // Gives null while no settings dialog is open. The dialog is looked up on each call, because
    // one found earlier may have been closed since.
    static SettingsDialog* settings() {
        engine::GameObject* root = engine::GameObject::find("Canvas/SettingsDialog");
        return root ? root->getComponent<SettingsDialog>() : nullptr;
    }
};

TEST_F(MenuDialogsTest, TheTutorialCannotStepPastEitherEnd) {
    load("MainMenu");
    frames(6);
    tap("Canvas/Screen/buttons/howToPlayButton");
    seconds(0.6f);
    auto* tutorial = engine::GameObject::find("Canvas/HowToPlay")->getComponent<HowToPlay>();
    ASSERT_EQ(tutorial->totalPage, TutorialPictures::kPages);
    EXPECT_FALSE(exists("Canvas/HowToPlay/bar/leftButton"));
    // The left button is hidden on the first page, so the handler is called directly to show that
    // the page number itself is held at 0 and not merely protected by the missing button.
    tutorial->onLeftClick();
    EXPECT_EQ(tutorial->currentPage, 0);
    // Steps through the remaining pages one tap at a time. With five pages that is four taps, and
    // the right button has to be there before each of them.
    for (int page = 1; page < tutorial->totalPage; ++page) {
        ASSERT_TRUE(exists("Canvas/HowToPlay/bar/rightButton")) << "page " << page;
        tap("Canvas/HowToPlay/bar/rightButton");
    }
    EXPECT_EQ(tutorial->currentPage, tutorial->totalPage - 1);
    EXPECT_FALSE(exists("Canvas/HowToPlay/bar/rightButton"));
    // The same check at the other end, again past the hidden button. The wait gives a wrongly
    // started slide time to show up in the position read below.
    tutorial->onRightClick();
    seconds(0.6f);
    EXPECT_EQ(tutorial->currentPage, tutorial->totalPage - 1);
    const float x = engine::GameObject::find("Canvas/HowToPlay/window/infoRect")->getComponent<engine::RectTransform>()->anchoredPosition().x;
    // The pages stand side by side on one strip that moves left by a page width per step, so page
    // 3, counted from 0, lies at -3 widths.
    EXPECT_FLOAT_EQ(x, -HowToPlay::kPageWidth * static_cast<float>(tutorial->totalPage - 1));
    tap("Canvas/HowToPlay/bar/leftButton");
    EXPECT_EQ(tutorial->currentPage, tutorial->totalPage - 2);
    EXPECT_TRUE(exists("Canvas/HowToPlay/bar/rightButton"));
    tap("Canvas/HowToPlay/closeButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/HowToPlay"));
    // Walking through the tutorial must leave the pictures taken and the sets they were
    // photographed from gone. The search for the sets passes true as its second argument, unlike
    // the other lookups in this test.
    EXPECT_TRUE(TutorialPictures::taken()) << "the pictures were never photographed";
    EXPECT_EQ(engine::GameObject::find("TutorialPictures", true), nullptr) << "the photo sets stayed up";
}

TEST_F(MenuDialogsTest, TheExitAndTheSteeringShowWhereTheyBelong) {
    struct Case {
        const char* scene;
        const char* exitTo;
        bool exit;
        bool steering;
    };
    // The home button depends on the exit target, so an empty exitTo hides it, as for HQ. The
    // steering choice depends on the scene: TV has an exit but no steering, Road2 has both.
    const Case cases[] = {{"MainMenu", "", false, false}, {"HQ", "", false, false}, {"TV", "HQ", true, false}, {"Road2", "Map", true, true}};
    for (const Case& c : cases) {
        load(c.scene);
        SettingsDialog::show(c.exitTo);
        frames(2);
        EXPECT_EQ(exists(std::string(kSettings) + "/buttons/homeButton"), c.exit) << c.scene;
        EXPECT_EQ(exists(std::string(kSettings) + "/controllerButton"), c.steering) << c.scene;
    }
    // Works on the dialog of the last case, Road2 with the exit to Map, which the loop leaves
    // open. Adding a case after it would change what is tapped here.
    tap(std::string(kSettings) + "/buttons/homeButton");
    frames(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Road2") << "Map is not a screen yet, so the exit is refused";
    EXPECT_TRUE(exists(kSettings)) << "a refused exit closed the settings";
    // Since the dialog stays open, the game must stay paused as well.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(MenuDialogsTest, TheSteeringPictureShowsTheSchemeChosen) {
    load("Road2");
    SettingsDialog::show("Map");
    seconds(0.4f);
    SettingsDialog* dialog = settings();
    ASSERT_NE(dialog, nullptr);
    const std::string button = std::string(kSettings) + "/controllerButton/button";
    // The schemes in the order the taps reach them, starting from slide. The third tap comes back
    // to slide, which closes the circle.
    const ControllerType cycle[] = {ControllerType::ARROW, ControllerType::GYRO, ControllerType::SLIDE};
    // The pictures are not in the order of the cycle, so each tap needs its own index: the second
    // one selects GYRO and must show picture 2.
    const int pictures[] = {0, 2, 1};  // arrows, tilt, slide among the dialog's pictures
    EXPECT_EQ(dialog->controllerImage->sprite, dialog->controllerSprites[1]) << "slide is the scheme without a choice";
    for (int i = 0; i < 3; ++i) {
        tap(button);
        EXPECT_EQ(ControllerSetting::get(), cycle[i]);
        EXPECT_EQ(dialog->controllerImage->sprite, dialog->controllerSprites[pictures[i]]) << i;
    }
}

TEST_F(MenuDialogsTest, ClosingPutsBackTheTimeAndTheSoundsAndRunsTheCallbackOnce) {
    // Lets the clip below be found in the source tree, whatever folder the test is started from.
    engine::AudioClip::addResourceFolder(std::string(VORN_SOURCE_DIR) + "/content/assets");
    load("TV");
    auto* song = engine::GameObject::create("song")->addComponent<VornAudioSource>();
    song->setMusic(true);
    song->setClip(engine::AudioClip::fromResource("songs/vorn_march"));
    song->play();
    frames(1);
    ASSERT_TRUE(song->isPlaying());
    // Opened once over a running game and once over one already stopped. The second round would
    // fail if closing simply set the time scale to 1 instead of the value found on opening.
    for (float before : {1.0f, 0.0f}) {
        engine::Time::setTimeScale(before);
        int closed = 0;
        SettingsDialog::show("HQ", [&] { ++closed; });
        // Read before any frame has run, so show() itself has to stop the time.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        frames(2);
        EXPECT_FALSE(song->isPlaying()) << "the game's sounds play on under the settings";
        seconds(0.4f);
        tap(std::string(kSettings) + "/buttons/backButton");
        // A second tap straight after the first, while the dialog may still be closing. It must
        // not run the callback again, so closed has to end at 1 and not 2.
        tap(std::string(kSettings) + "/buttons/backButton");
        seconds(0.5f);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(engine::Time::timeScale(), before);
        EXPECT_TRUE(song->isPlaying()) << "closing the settings left the sounds paused";
    }
}

TEST_F(MenuDialogsTest, TheLanguageAndTheSoundSwitchesFlip) {
    load("MainMenu");
    frames(6);
    tap("Canvas/Screen/settingsButton");
    seconds(0.4f);
    // The button names the current language, not the one a tap would switch to.
    EXPECT_EQ(text(std::string(kSettings) + "/langButton/button/langText"), "EN");
    tap(std::string(kSettings) + "/langButton/button");
    EXPECT_EQ(Lang::suffix(), "tr");
    EXPECT_EQ(text(std::string(kSettings) + "/langButton/button/langText"), "TR");
    // Compared with Lang::text after the switch, so the open dialog has to relabel itself without
    // being opened again.
    EXPECT_EQ(text(std::string(kSettings) + "/SETTINGS"), Lang::text("SETTINGS"));
    EXPECT_EQ(text("Canvas/Screen/buttons/newGameButton"), "Yeni Oyun") << "the screen behind kept the old language";
    // Fetched once and used for both switches, as the dialog stays open between the taps.
    SettingsDialog* dialog = settings();
    tap(std::string(kSettings) + "/musicButton/button");
    EXPECT_FALSE(VornSounds::musicState());
    // Entry 0 of each pair of switch pictures is the one for off. The music and effects states are
    // separate, so each is tapped and checked on its own.
    EXPECT_EQ(dialog->musicImage->sprite, dialog->musicSprites[0]);
    tap(std::string(kSettings) + "/fxButton/button");
    EXPECT_FALSE(VornSounds::fxState());
    EXPECT_EQ(dialog->fxImage->sprite, dialog->fxSprites[0]);
}

TEST_F(MenuDialogsTest, ALanguageSwitchOverAScreenWithComposedTextsSaysTheyFollowOnTheNextScreen) {
    const std::string note = std::string(kSettings) + "/LANGUAGE_NEXT_SCREEN";
    const std::string language = std::string(kSettings) + "/langButton/button";
    struct Case {
        const char* scene;
        bool noted;
    };
    // MainMenu can retranslate itself in place and gets no note, while HQ stands for the screens
    // whose texts were put together when they were built.
    for (const Case& c : {Case{"MainMenu", false}, Case{"HQ", true}}) {
        SCOPED_TRACE(c.scene);
        // Each round starts in English before the scene is loaded, so the first tap always leaves
        // the language the screen was built in and the second returns to it.
        Lang::setSuffix("en");
        load(c.scene);
        frames(6);
        SettingsDialog::show("");
        seconds(0.4f);
        EXPECT_FALSE(exists(note));
        tap(language);
        EXPECT_EQ(exists(note), c.noted);
        // Lang::text is read after the tap, so the note is expected in the newly chosen language.
        if (c.noted) EXPECT_EQ(text(note), Lang::text("LANGUAGE_NEXT_SCREEN"));
        tap(language);
        EXPECT_FALSE(exists(note)) << "back in the screen's own language";
        tap(std::string(kSettings) + "/buttons/backButton");
        seconds(0.5f);
    }
}

TEST_F(MenuDialogsTest, ABadInvitationCodeIsRefusedAndTheGameStays) {
    // The stored game is the thing to protect: its slot number and leader name are compared again
    // at the end.
    storeGame(0, "Birinci");
    CurrentGame::setGameIdDB(0);
    load("MainMenu");
    frames(6);
    // Nothing typed, letters among digits, a negative number and zero each have to end in the same
    // message.
    for (const char* code : {"", "12a4", "-5", "0"}) {
        tap("Canvas/Screen/buttons/invitationButton");
        seconds(0.4f);
        // The text is put straight into the field, so a code is judged when OK is tapped and not
        // while it is being typed.
        engine::GameObject::find("Canvas/InvitationDialog/insideBgr/codeInput")->getComponent<engine::InputField>()->setText(code);
        tap("Canvas/InvitationDialog/insideBgr/buttons/okButton");
        seconds(0.4f);
        EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("INVITATION_CODE_MALFORMED")) << code;
        // This closes the message only. The invitation dialog is still open beneath it and is
        // cancelled next, so the following round can open it afresh.
        tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
        seconds(0.4f);
        tap("Canvas/InvitationDialog/insideBgr/buttons/cancelButton");
        seconds(0.4f);
    }
    tap("Canvas/Screen/buttons/invitationButton");
    seconds(0.4f);
    tap("Canvas/InvitationDialog/insideBgr/codeInput");
    // A well-formed code gets past the check above and reaches the request, which is why the
    // answer is now about the connection and not about the code.
    type("8");
    tap("Canvas/InvitationDialog/insideBgr/buttons/okButton");
    frames(3);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("CONNECTION_ERROR")) << "no backend is reachable";
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    EXPECT_EQ(CurrentGame::leaderName(), "Birinci");
}

}  // namespace
}  // namespace vorn::test
