/*
 * Fetches a song into a temporary file, checks it and renames it into place. start() launches the
 * request with callbacks that hold the object weakly; progress flows on to the caller, and the
 * request's result goes through finish(), which validates and moves the file. Each ending,
 * cancel() included, passes through end(), and status_ leaving Running is what shuts out late
 * callbacks.
 */
#include "core/song_download.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/db_manager.h"
#include "engine/audio/audio_file_info.h"
#include "engine/core/log.h"
#include "engine/net/form_encoding.h"
#include "engine/net/http_client.h"
#include "sound/song_files.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kHeadBytes = 64 * 1024;
}  // namespace

std::string SongDownload::urlOf(std::string_view var) {
    if (!SongFiles::isValidName(var)) return {};
    return DBManager::baseUrl() + "mp3/" + engine::percentEncode(var) + ".mp3";
}

SongDownload::SongDownload(std::string var, ProgressAction progress, DoneAction done)
    : var_(std::move(var)), progressAction_(std::move(progress)), doneAction_(std::move(done)) {}

std::shared_ptr<SongDownload> SongDownload::start(std::string_view var, ProgressAction progress, DoneAction done) {
    const std::string url = urlOf(var);
    const fs::path part = SongFiles::downloadFileOf(var);
    // The base address is tested by itself because urlOf() still returns a non-empty relative path
    // when it is empty.
    if (url.empty() || part.empty() || DBManager::baseUrl().empty()) {
        engine::Log::warning("song download refused: \"" + std::string(var) + "\" is no song name, or no song folder or backend is set");
        return nullptr;
    }
    std::error_code ec;
    fs::remove(part, ec);  // left by a run that ended mid-way
    auto download = std::make_shared<SongDownload>(std::string(var), std::move(progress), std::move(done));
    // The request must not keep the object alive, so the caller has to hold the returned pointer;
    // once it is dropped, neither callback does anything.
    std::weak_ptr<SongDownload> weak = download;
    download->request_ = engine::HttpClient::current().download(
        url, part,
        [weak](const engine::DownloadProgress& p) {
            auto self = weak.lock();
            if (!self || self->status_ != Status::Running) return;
            // Kept for finish(), which compares the file's size with it; 0 skips that comparison.
            self->total_ = p.total;
            self->progress_ = p.fraction();
            if (self->progressAction_) self->progressAction_(self->progress_);
        },
        [weak](const engine::HttpResult& result) {
            if (auto self = weak.lock()) self->finish(result);
        });
    return download;
}

bool SongDownload::isSongFile(const fs::path& file, std::uintmax_t expectedSize, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0) return refuse("empty answer");
    if (expectedSize != 0 && size != expectedSize) {
        return refuse("cut answer: " + std::to_string(size) + " of " + std::to_string(expectedSize) + " bytes");
    }
    // The first frames are enough to tell an MP3 stream from an error page, and reading no
    // more keeps the check of a long song within a frame.
    std::ifstream in(file, std::ios::binary);
    std::string head(10, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::uintmax_t start = 0;
    if (head.rfind("ID3", 0) == 0) {
        // A tag in front (maybe with a picture): its size is four 7-bit bytes.
        start = 10;
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the frames start at byte 267, after the
        // 10-byte header.
        for (int i = 6; i < 10; ++i) start += static_cast<std::uintmax_t>(head[i] & 0x7f) << (7 * (9 - i));
    }
    // Also protects the unsigned subtraction below from wrapping when a tag claims more bytes than
    // the file has.
    if (start >= size) return refuse("no MP3 frames");
    std::string frames(std::min<std::uintmax_t>(size - start, kHeadBytes), '\0');
    // A file under 10 bytes leaves the stream in a failed state, in which the seek would do
    // nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(start));
    in.read(frames.data(), static_cast<std::streamsize>(frames.size()));
    const auto b0 = static_cast<unsigned char>(frames[0]);
    const auto b1 = frames.size() > 1 ? static_cast<unsigned char>(frames[1]) : 0;
    // A frame header opens with eleven set bits: 0xff, then the top three of the next byte, so ff
    // fb passes and the first character of an HTML page does not.
    if (b0 != 0xff || (b1 & 0xe0) != 0xe0) return refuse("not an MP3 file");
    const auto length = engine::audioDataLength(frames);
    if (!length || *length <= 0.0f) return refuse("no MP3 frames");
    return true;
}

void SongDownload::cancel() {
    if (status_ != Status::Running) return;
    // status_ changes in end(), so a cancel report that reaches finish() afterwards is ignored.
    engine::HttpClient::current().cancel(request_);
    // The client removes its partial file itself when it reports the cancel.
    end(Status::Cancelled, {});
}

void SongDownload::finish(const engine::HttpResult& result) {
    if (status_ != Status::Running) return;
    const fs::path part = SongFiles::downloadFileOf(var_);
    std::error_code ec;
    if (result.cancelled) {
        end(Status::Cancelled, {});
        return;
    }
    if (!result.ok()) {
        fs::remove(part, ec);
        end(Status::Failed, result.error);
        return;
    }
    std::string why;
    if (!isSongFile(part, total_, &why)) {
        fs::remove(part, ec);
        end(Status::Failed, why);
        return;
    }
    // The last step, so a file moved to the song's final name has already passed the check; an
    // existing one is replaced.
    fs::rename(part, SongFiles::fileOf(var_), ec);
    if (ec) {
        fs::remove(part, ec);
        end(Status::Failed, "cannot keep the song: " + ec.message());
        return;
    }
    progress_ = 1.0f;
    end(Status::Saved, {});
}

void SongDownload::end(Status status, std::string error) {
    status_ = status;
    error_ = std::move(error);
    if (status == Status::Failed) engine::Log::warning("song download " + var_ + " failed: " + error_);
    // Both callbacks leave the members before the call, so a second completion cannot reach the
    // caller and whatever they captured is freed, even a reference to this download.
    DoneAction done = std::move(doneAction_);
    doneAction_ = nullptr;
    progressAction_ = nullptr;
    // The caller may drop its last reference in the callback.
    auto keep = shared_from_this();
    if (done) done(*this);
}

}  // namespace vorn
