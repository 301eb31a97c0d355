/*
 * Makes clips from files, or from resource paths looked up in a process-wide list of folders. The
 * resource variants share one search and differ only in the loader they pass to it. Both loaders
 * ask the current backend for the data and wrap it in a named clip.
 */
#include "engine/audio/audio_clip.h"

#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

std::vector<std::filesystem::path>& folders() {
    static std::vector<std::filesystem::path> list;
    return list;
}

}  // namespace

namespace {

// Without data, error gets the backend's reason, or a general message if it gave none. Otherwise
// the clip is named after the file without folder or extension: songs/a.ogg becomes a.
std::shared_ptr<AudioClip> clipOf(const std::filesystem::path& file, std::shared_ptr<AudioClipData> data,
                                  const std::string& reason, std::string* error) {
    if (!data) {
        if (error) *error = reason.empty() ? "cannot read " + file.string() : reason;
        return nullptr;
    }
    return std::make_shared<AudioClip>(file.stem().string(), std::move(data));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& file, std::string* error) {
    std::string reason;
    auto data = Audio::backend().load(file, &reason);
    return clipOf(file, std::move(data), reason, error);
}

std::shared_ptr<AudioClip> AudioClip::streamFile(const std::filesystem::path& file, std::string* error) {
    std::string reason;
    auto data = Audio::backend().openStream(file, &reason);
    return clipOf(file, std::move(data), reason, error);
}

std::shared_ptr<AudioClip> AudioClip::fromResource(std::string_view path, std::string* error) {
    return findResource(path, error, &AudioClip::fromFile);
}

std::shared_ptr<AudioClip> AudioClip::streamResource(std::string_view path, std::string* error) {
    return findResource(path, error, &AudioClip::streamFile);
}

std::shared_ptr<AudioClip> AudioClip::findResource(std::string_view path, std::string* error, Loader loader) {
    if (!Resources::isValidPath(path)) {
        if (error) *error = "invalid resource path: " + std::string(path);
        return nullptr;
    }
    for (const auto& folder : folders()) {
        // Folders are searched in the order they were added, and within one folder .ogg wins over
        // .mp3 and .wav.
        for (const char* extension : {".ogg", ".mp3", ".wav"}) {
            const std::filesystem::path file = folder / (std::string(path) + extension);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            // The first file that exists decides: if it fails to load, the result is null and no
            // other extension or folder is tried.
            auto clip = loader(file, error);
            // The whole resource path replaces the short name that clipOf took from the file.
            if (clip) clip->name_ = std::string(path);
            return clip;
        }
    }
    if (error) *error = "no sound resource " + std::string(path);
    return nullptr;
}

void AudioClip::addResourceFolder(std::filesystem::path folder) { folders().push_back(std::move(folder)); }
void AudioClip::clearResourceFolders() { folders().clear(); }

}  // namespace engine
