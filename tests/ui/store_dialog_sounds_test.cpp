/*
 * Checks that an open store pauses the sounds that were playing and lets them go on when it
 * leaves, whether by its cancel button or by being destroyed. The fixture starts two looping
 * sources, one marked as music and one not, and keeps a third that is never played. The tests open
 * the store over them and compare play state and play position before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs_store.h"
#include "sound/vorn_audio_source.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/store_dialog.h"

namespace vorn {
namespace {

class StoreDialogSoundsTest : public ui_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::Audio::setBackend(nullptr);
        engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
        engine::AudioClip::clearResourceFolders();
        engine::AudioClip::addResourceFolder(std::filesystem::path(VORN_SOURCE_DIR) / "content/assets");
        for (bool isMusic : {true, false}) {
            auto* source = engine::GameObject::create(isMusic ? "Song" : "Kick")->addComponent<VornAudioSource>();
            source->setMusic(isMusic);
            source->setClip(engine::AudioClip::fromResource("songs/vorn_march"));
            // Looping keeps a source from reaching the clip's end by itself, which would look like
            // a pause.
            source->audioSource->setLoop(true);
            source->play();
            sources.push_back(source);
        }
        // One that was not playing when the store opened.
        quiet = engine::GameObject::create("Quiet")->addComponent<VornAudioSource>();
        quiet->setClip(engine::AudioClip::fromResource("songs/vorn_march"));
    }
    void TearDown() override {
        DialogTest::TearDown();
        engine::AudioClip::clearResourceFolders();
    }

    std::vector<VornAudioSource*> sources;
    VornAudioSource* quiet = nullptr;
};

TEST_F(StoreDialogSoundsTest, TheOpenStoreHoldsEverySoundAndClosingItLetsThemPlayOn) {
    StoreDialog* store = StoreDialog::show(StoreDialog::kOffersTab, true);
    ASSERT_NE(store, nullptr);
    for (VornAudioSource* s : sources) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(s->audioSource->isPaused());
    }
    const float heldAt = sources[0]->audioSource->time();
    seconds(1.0f);
    // An unchanged position after a whole second shows that playback is really held, not merely
    // reported as stopped.
    EXPECT_FLOAT_EQ(sources[0]->audioSource->time(), heldAt);

    store->onCancelClick();
    // At once, not after the closing animation.
    for (VornAudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    seconds(0.5f);
    EXPECT_EQ(dialogNamed("StoreDialog"), nullptr);
    EXPECT_GT(sources[0]->audioSource->time(), heldAt);
    // The store may resume only what it paused; a source that was silent before must stay silent.
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(StoreDialogSoundsTest, AStoreDestroyedWithoutClosingLeavesNoSoundPaused) {
    StoreDialog* store = StoreDialog::show(StoreDialog::kOffersTab, true);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(sources[0]->isPlaying());
    // Destroying the object goes round onCancelClick, so the release has to work on this path as
    // well.
    store->gameObject().destroy();
    frames(1);
    EXPECT_EQ(dialogNamed("StoreDialog"), nullptr);
    for (VornAudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace vorn
