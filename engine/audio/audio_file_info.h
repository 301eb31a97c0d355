#pragma once
// Reads how long an OGG Vorbis, MP3 or WAV file plays from its headers and frames, without
// decoding the sound or opening an audio device.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Seconds, or empty for a file that is missing or not one of the three kinds.
std::optional<float> audioFileLength(const std::filesystem::path& file);
std::optional<float> audioDataLength(std::string_view bytes);

}  // namespace engine
