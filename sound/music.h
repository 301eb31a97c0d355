#pragma once
// The party song on big occasions: a "Music" object whose music source plays the game's
// chosen song (game document "selectedSong"), from the resources or from the downloaded file.
// It never downloads: a song that is not on the device is logged and nothing plays.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

class Music : public engine::Component {
public:
    static constexpr const char* kTemplate = "Music";

    engine::Handle<VornAudioSource> musicSource;

    // Created with commonParams "startSelectedSong" when the game has none yet.
    static std::string selectedSong();
    static void setSelectedSong(std::string_view song);

    // A new "Music" object from its template, in the current scene.
    static Music* create();
    // Plays the chosen song on a new "Music" object and returns it.
    static Music* playSelectedParty();

    // Loads the song and plays it; false (with a log line) when it could not be loaded.
    bool playClass(std::string_view _song);
};

}  // namespace vorn
