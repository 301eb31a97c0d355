/*
 * Works out playing time from fields in the file: the sample count over the rate for OGG, the data
 * bytes over the byte rate for WAV, and a sum over the frames for MP3. The first four bytes pick
 * the parser, and whatever is neither OggS nor RIFF goes to the MP3 scan. For a file on disk, the
 * whole content is read into memory first.
 */
#include "engine/audio/audio_file_info.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

namespace {

// Goes through unsigned char so that bytes above 127 are not sign-extended. The caller has to make
// sure that four bytes are there.
std::uint32_t le32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::optional<float> oggLength(std::string_view b) {
    // The first packet is the Vorbis identification header: rate at byte 12 of the packet.
    const size_t id = b.find("\x01vorbis");
    if (id == std::string_view::npos || id + 16 > b.size()) return std::nullopt;
    const std::uint32_t rate = le32(b, id + 12);
    if (rate == 0) return std::nullopt;
    // The granule position of the last page counts the samples of the whole stream.
    for (size_t at = b.rfind("OggS"); at != std::string_view::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        if (at + 14 > b.size()) continue;
        const std::uint64_t granule = le32(b, at + 6) | static_cast<std::uint64_t>(le32(b, at + 10)) << 32;
        // A granule position with all bits set marks a page on which no packet ends, so the search
        // moves on to the page before it. A granule of 441000 at 44100 Hz gives 10 seconds.
        if (granule != ~std::uint64_t{0}) return static_cast<float>(static_cast<double>(granule) / rate);
    }
    return std::nullopt;
}

std::optional<float> wavLength(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    std::uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        // The byte rate lies eight bytes into the chunk's body, after the format, the channel
        // count and the sample rate.
        if (id == "fmt " && at + 20 <= b.size()) byteRate = le32(b, at + 16);
        if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // A data size larger than what the file still holds is cut to the bytes present, so a
            // truncated file reports what it can play.
            const std::uint64_t bytes = std::min<std::uint64_t>(size, b.size() - at - 8);
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<float> mp3Length(std::string_view b) {
    size_t at = 0;
    // An ID3v2 tag in front: its size is four 7-bit bytes.
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257; with the tag's own 10-byte header the scan
        // starts at 267.
        at = 10 + ((static_cast<size_t>(b[6] & 0x7f) << 21) | (static_cast<size_t>(b[7] & 0x7f) << 14) |
                   (static_cast<size_t>(b[8] & 0x7f) << 7) | static_cast<size_t>(b[9] & 0x7f));
    }
    // Layer III bitrates in kbit/s by header index, for MPEG 1 here and for MPEG 2 and 2.5 below.
    // The header check keeps indexes 0 and 15 from being used.
    static constexpr int kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    double seconds = 0.0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const auto h0 = static_cast<unsigned char>(b[at]);
        const auto h1 = static_cast<unsigned char>(b[at + 1]);
        const auto h2 = static_cast<unsigned char>(b[at + 2]);
        const int version = (h1 >> 3) & 3;  // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5
        const int layer = (h1 >> 1) & 3;    // 1 = layer III
        const int bitrateIndex = h2 >> 4;
        const int rateIndex = (h2 >> 2) & 3;
        // A frame starts with eleven set bits. Version 1 and rate index 3 are reserved values, and
        // bitrate indexes 0 and 15 give no rate to compute a frame length from.
        if (h0 != 0xff || (h1 & 0xe0) != 0xe0 || version == 1 || layer != 1 || rateIndex == 3 ||
            bitrateIndex == 0 || bitrateIndex == 15) {
            if (frames > 0 && b.substr(at, 3) == "TAG") break;  // ID3v1 at the end
            ++at;  // resynchronise past junk
            continue;
        }
        const bool v1 = version == 3;
        const int rate = kRates[v1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        const int bitrate = (v1 ? kBitratesV1 : kBitratesV2)[bitrateIndex] * 1000;
        const int samples = v1 ? 1152 : 576;
        const int padding = (h2 >> 1) & 1;
        // For MPEG 1 at 128 kbit/s and 44100 Hz, 1152 / 8 * 128000 / 44100 gives 417 bytes, or 418
        // with the padding byte.
        const size_t length = static_cast<size_t>(samples / 8 * bitrate / rate + padding);
        if (length < 4) break;
        // Time is added frame by frame, so the bitrate may vary within the file.
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += length;
    }
    if (frames == 0) return std::nullopt;
    return static_cast<float>(seconds);
}

}  // namespace

std::optional<float> audioDataLength(std::string_view bytes) {
    if (bytes.substr(0, 4) == "OggS") return oggLength(bytes);
    if (bytes.substr(0, 4) == "RIFF") return wavLength(bytes);
    return mp3Length(bytes);
}

std::optional<float> audioFileLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return audioDataLength(bytes);
}

}  // namespace engine
