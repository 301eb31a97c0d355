#pragma once
// Where a party song comes from: a sound resource ("songs/<var>") when content lists it in
// commonParams "resourcesSongs", else the file "<var>.mp3" in the song folder (the persistent
// data folder, where downloads are saved). A song name is never a path: only ASCII letters,
// digits, "_" and "-" make a name (at most `kMaxNameLength`), so no name can leave the folder,
// name a hidden or partial file, or change meaning when decoded twice.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace vorn {

class SongFiles {
public:
    // Set by start-up to the data folder; until then no song file exists.
    static void setFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    static constexpr std::size_t kMaxNameLength = 64;
    static bool isValidName(std::string_view var);
    static bool isResourceSong(std::string_view var);
    static std::string resourcePath(std::string_view var) { return "songs/" + std::string(var); }
    // Empty for an invalid name or while no folder is set.
    static std::filesystem::path fileOf(std::string_view var);
    // Where a download of the song is written until it is complete and checked: never a
    // song's own file name, so a cut download never counts as downloaded.
    static std::filesystem::path downloadFileOf(std::string_view var);
    // A regular file directly in the folder (a link planted there is not a song).
    static bool fileExists(std::string_view var);

    struct Loaded {
        std::shared_ptr<engine::AudioClip> clip;
        // A file that exists but could not be read, with the reason.
        std::string error;
    };
    // Resource first, then the song file, opened as a stream (songs are long); an empty result
    // (no clip, no error) when neither exists.
    static Loaded load(std::string_view var);
};

}  // namespace vorn
