#pragma once
// Operator settings of vorn-server: defaults, the JSON settings file and the command line.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorn::server {

struct ServerSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;                 // 0: pick a free port and print it
    std::string dbPath = "vorn-server.db";
    std::string postgres;            // a libpq connection string; set: PostgreSQL, not dbPath
    std::string contentDir;          // empty: the repository's content folder when found
    std::string songsDir;            // empty: the content folder's mp3/ when it exists
    int threads = 8;                 // worker threads; connections do not hold one
    std::size_t bodyLimit = 4 * 1024 * 1024;  // a cap over every route's own limit
    int keepAliveMaxCount = 100;
    int keepAliveTimeoutSeconds = 2;  // also the bound on a kept-alive connection's next headers
    int headerTimeoutSeconds = 10;    // a new connection's request line and headers, in all
    int bodyTimeoutSeconds = 30;      // a request's whole body
    int connectionsPerAddress = 128;
    int maxConnections = 10000;
    std::string certFile;            // both set: HTTPS
    std::string keyFile;
    int requiredVersion = 0;
    std::string androidLink;
    bool requireUserSecret = false;  // true once no client that predates user secrets is left
    std::string prmKey;              // empty: the cipher's built-in default
    std::string prmIv;
    bool metrics = false;            // answer GET /metrics (keep it off the public side)
    bool accessLog = false;          // a log line for every request
    bool benchTrivialRoute = false;
};

struct CommandLine {
    ServerSettings settings;
    bool showHelp = false;
};

// Throws std::runtime_error with a message fit for the operator on unknown options,
// missing values, unreadable or malformed settings files.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Reads a settings file over `settings`; members absent from the file keep their value.
void applySettingsFile(const std::string& path, ServerSettings& settings);

std::string helpText();

// The content folder to use: the configured one, else the repository's when it exists.
std::optional<std::string> resolveContentDir(const ServerSettings& settings);

}  // namespace vorn::server
