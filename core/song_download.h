#pragma once
// One song file fetched from the backend ("mp3/<var>.mp3" under the base address) into the
// song folder. The body goes to the song's download file and becomes the song's file only
// when it arrived whole and is an MP3 stream; anything else is deleted, so a song counts as
// downloaded exactly when its file exists. Progress and the one completion arrive on the main
// thread at later frames; cancelling removes this download's own partial file and nothing else.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/http_types.h"

namespace vorn {

class SongDownload : public std::enable_shared_from_this<SongDownload> {
public:
    enum class Status { Running, Saved, Failed, Cancelled };
    using ProgressAction = std::function<void(float fraction)>;
    using DoneAction = std::function<void(const SongDownload&)>;

    // The address of a song's file, the name percent-encoded; empty for a name that is no song.
    static std::string urlOf(std::string_view var);
    // Null, with a warning line, when the song cannot be fetched at all: a name that is no song,
    // no song folder or no backend address.
    static std::shared_ptr<SongDownload> start(std::string_view var, ProgressAction progress, DoneAction done);
    // True for a file that begins as an MP3 stream (an ID3 tag or a frame header) with whole
    // frames in its first 64 KB, and that has `expectedSize` bytes when that is known (not 0).
    static bool isSongFile(const std::filesystem::path& file, std::uintmax_t expectedSize, std::string* why);

    void cancel();

    const std::string& var() const { return var_; }
    Status status() const { return status_; }
    float progress() const { return progress_; }
    // Why it failed, empty otherwise.
    const std::string& error() const { return error_; }

    SongDownload(std::string var, ProgressAction progress, DoneAction done);

private:
    void finish(const engine::HttpResult& result);
    void end(Status status, std::string error);

    std::string var_;
    ProgressAction progressAction_;
    DoneAction doneAction_;
    engine::HttpRequestId request_ = 0;
    std::uintmax_t total_ = 0;
    Status status_ = Status::Running;
    float progress_ = 0.0f;
    std::string error_;
};

}  // namespace vorn
