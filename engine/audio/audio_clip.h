#pragma once
// A sound ready to play: decoded (or measured) by the current backend, with its length.
// Clips come from files (OGG, MP3 or WAV) or from the audio resource folders by path
// ("songs/acik_ufuk" finds "<folder>/songs/acik_ufuk.ogg", ".mp3" or ".wav").
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::shared_ptr<AudioClipData> data) : name_(std::move(name)), data_(std::move(data)) {}

    const std::string& name() const { return name_; }
    float length() const { return data_ ? data_->length() : 0.0f; }
    const std::shared_ptr<AudioClipData>& data() const { return data_; }

    // Null, with the reason in `error`, for a file that cannot be read.
    static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Null for an invalid or unknown path.
    static std::shared_ptr<AudioClip> fromResource(std::string_view path, std::string* error = nullptr);
    // The same for long sounds, streamed from the file while they play (`AudioBackend::openStream`).
    static std::shared_ptr<AudioClip> streamFile(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> streamResource(std::string_view path, std::string* error = nullptr);

    static void addResourceFolder(std::filesystem::path folder);
    static void clearResourceFolders();

private:
    using Loader = std::shared_ptr<AudioClip> (*)(const std::filesystem::path&, std::string*);
    static std::shared_ptr<AudioClip> findResource(std::string_view path, std::string* error, Loader loader);

    std::string name_;
    std::shared_ptr<AudioClipData> data_;
};

}  // namespace engine
