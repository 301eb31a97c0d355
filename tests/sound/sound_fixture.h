#pragma once
// A fresh run per test: the shipped content, a new game of one party, an empty in-memory
// preferences store, the silent audio backend with the shipped songs as resources, and a
// song folder of this process's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/audio_pause.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/prefs_store.h"
#include "sound/song_files.h"
#include "sound/vorn_audio_source.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn::test {

inline const std::filesystem::path kContent = VORN_SOURCE_DIR "/content";

inline JsonNode readShippedDocument(const std::string& file) {
    std::ifstream in(kContent / file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    EXPECT_TRUE(parsed) << file;
    return parsed ? *parsed.document : JsonNode::object();
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::resetAll();
        engine::Audio::setBackend(nullptr);
        engine::AudioClip::clearResourceFolders();
        engine::AudioClip::addResourceFolder(kContent / "assets");
        ContentsData::setJson(readShippedDocument("ContentsData.json"));
        CurrentGame::setJson(JsonNode::object());
        CurrentGame::setPartyShortName("AUP");
        folder = std::filesystem::temp_directory_path() / ("vorn_sound_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "songs");
        SongFiles::setFolder(folder / "songs");
    }
    void TearDown() override {
        engine::ResetRegistry::resetAll();
        engine::AudioClip::clearResourceFolders();
        std::filesystem::remove_all(folder);
    }

    static void seconds(float s) { engine::FrameLoop::runFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A playing source of one kind on an object of its own.
    static VornAudioSource* playing(const char* name, bool isMusic) {
        auto* source = engine::GameObject::create(name)->addComponent<VornAudioSource>();
        source->setMusic(isMusic);
        source->setClip(engine::AudioClip::fromResource("songs/vorn_march"));
        // Looping, so no test depends on how long the song is.
        source->audioSource->setLoop(true);
        source->play();
        return source;
    }

    std::filesystem::path folder;
};

}  // namespace vorn::test
