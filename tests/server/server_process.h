#pragma once
// Test helpers: a vorn-server child process on a free loopback port with a temporary data
// folder, enveloped posts to it, and raw HTTP for requests a client library would tidy up.
#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn::server::testing {

using Document = nlohmann::ordered_json;

// A temporary folder removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Copies of small content documents with the given versions.
void writeContent(const std::filesystem::path& dir, int dataVersion, int mapVersion,
                  int langVersion);

struct Reply {
    int status = 0;      // 0: no answer
    Document document;   // the opened envelope, or null
    std::string body;
};

class ServerProcess {
public:
    // Starts the program with `--port 0 --db <dir>/server.db --content <dir>/content` and
    // the extra arguments; waits (bounded) for its "listening on" line.
    explicit ServerProcess(const std::filesystem::path& dir, std::vector<std::string> extra = {});
    ~ServerProcess();

    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    Reply post(const std::string& file, const Document& request) const;
    Reply postData(const std::string& file, const std::string& dataField) const;
    Reply postForm(const std::string& file, const std::string& formBody) const;

    void clearLog();
    // Waits (bounded) for a log line holding `fragment`.
    bool waitForLog(const std::string& fragment);
    void signal(int signal) const;
    // Waits (bounded) for the exit; the exit code, or -1.
    int waitForExit();

private:
    void readLog(int fd);

    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
    bool logClosed_ = false;
    int exitCode_ = -1;
    std::thread logReader_;
    std::mutex logMutex_;
    std::condition_variable logChanged_;
    std::vector<std::string> logLines_;
};

// Sends `request` bytes as they are on a fresh loopback connection; the status of the reply
// (0 when none) and its body.
struct RawReply {
    int status = 0;
    std::string headers;
    std::string body;
};
RawReply rawRequest(int port, const std::string& request);

// A loopback connection for requests sent piece by piece.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    void send(const std::string& bytes);
    // Reads one whole reply (headers and Content-Length body), bounded in time; the headers
    // alone for the answer to a HEAD request.
    RawReply readReply(bool headersOnly = false);

private:
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace vorn::server::testing
