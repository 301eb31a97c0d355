#pragma once
// What goes into and comes out of an HTTP request.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Settings;

using HttpRequestId = std::uint64_t;
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
    int status = 0;      // HTTP status; 0 when no response arrived
    std::string body;    // response body; empty for downloads, which go to their file
    std::string error;   // empty on success (a 2xx response, and for downloads the file in place)
    bool cancelled = false;

    bool ok() const { return error.empty(); }
};

struct DownloadProgress {
    std::uint64_t received = 0;
    std::uint64_t total = 0;  // 0 when the server did not say

    // 0 to 1; 0 while the size is unknown.
    float fraction() const {
        return total == 0 ? 0.0f : static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
    }
};

struct HttpOptions {
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 30;
    int writeTimeoutSeconds = 30;
    int workerThreads = 4;
    // A PEM bundle to trust instead of the system's CA certificates (a private backend's own CA).
    std::string caCertFile;
    // Accept an unverified certificate from a loopback host only (a local test backend).
    bool allowSelfSignedLocalCert = false;

    // "http.connectTimeoutSeconds", "http.readTimeoutSeconds", "http.writeTimeoutSeconds",
    // "http.workerThreads", "http.caCertFile", "http.allowSelfSignedLocalCert".
    static HttpOptions fromSettings(const Settings& settings);
};

}  // namespace engine
