#pragma once
// Where a party song comes from: a sound resource ("songs/<var>") when content lists it in
// commonParams "resourcesSongs", else the file "<var>.mp3" in the song folder (the persistent
// data folder, where downloads are saved). A song name is never a path: one that could leave
// the folder or the resource root is no song at all.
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

    static bool isValidName(std::string_view var);
    static bool isResourceSong(std::string_view var);
    static std::string resourcePath(std::string_view var) { return "songs/" + std::string(var); }
    // Empty for an invalid name or while no folder is set.
    static std::filesystem::path fileOf(std::string_view var);
    static bool fileExists(std::string_view var);

    struct Loaded {
        std::shared_ptr<engine::AudioClip> clip;
        // A file that exists but could not be read, with the reason.
        std::string error;
    };
    // Resource first, then the song file; an empty result (no clip, no error) when neither exists.
    static Loaded load(std::string_view var);
};

}  // namespace vorn
