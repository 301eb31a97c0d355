/*
 * Creates a sound object from a template and streams one song through it. playSelectedParty builds
 * the object, reads the song name from the game document and gives it to playClass, which gets a
 * clip from SongFiles for the source wired up by the template. A failed load is logged and leaves
 * the source untouched.
 */
#include "sound/music.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "sound/song_files.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

namespace {

void ensureTemplate() {
    if (engine::Resources::hasTemplate(Music::kTemplate)) return;
    engine::Resources::addTemplate(Music::kTemplate, [](engine::GameObject& root) {
        auto* source = root.addComponent<VornAudioSource>();
        source->setMusic(true);
        root.addComponent<Music>()->musicSource = source;
    });
}

}  // namespace

std::string Music::selectedSong() {
    return CurrentGame::json().SetGetField("selectedSong", JsonNode(ContentsData::commonParams()["startSelectedSong"].str())).str();
}

void Music::setSelectedSong(std::string_view song) { CurrentGame::json()["selectedSong"] = song; }

Music* Music::create() {
    ensureTemplate();
    engine::GameObject* object = engine::Resources::instantiate(kTemplate);
    return object ? object->getComponent<Music>() : nullptr;
}

Music* Music::playSelectedParty() {
    Music* music = create();
    // The result of playClass is dropped, so a returned object does not mean that a song is
    // playing.
    if (music) music->playClass(selectedSong());
    return music;
}

bool Music::playClass(std::string_view _song) {
    VornAudioSource* source = musicSource.get();
    if (!source) return false;
    SongFiles::Loaded loaded = SongFiles::load(_song);
    // The error is tested first: a failed load has no clip either, and the second message would
    // lose the reason.
    if (!loaded.error.empty()) {
        engine::Log::warning("Music eror oldu: " + loaded.error);
        return false;
    }
    if (!loaded.clip) {
        engine::Log::warning("Music not found " + std::string(_song));
        return false;
    }
    source->setClip(std::move(loaded.clip));
    source->play();
    return true;
}

}  // namespace vorn
