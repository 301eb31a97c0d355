/*
 * Builds the server's settings from three layers: the defaults already in ServerSettings, then a
 * JSON settings file, then the command line. Arguments are first collected into a list, then the
 * file is applied, then the collected options are written over it, and only the merged result is
 * range-checked. Bad input ends in a std::runtime_error whose text names the option, key or file
 * at fault. The content folder is resolved separately, from settings that are already complete.
 */
#include "server/server_settings.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vorn::server {

namespace {

using Json = nlohmann::json;

// An absent or null member leaves the target as it was, which is how defaults survive a partial
// file.
template <typename T>
void readMember(const Json& file, const char* key, T& target) {
    auto it = file.find(key);
    if (it == file.end() || it->is_null()) return;
    try {
        target = it->get<T>();
    } catch (const Json::exception&) {
        throw std::runtime_error(std::string("settings file: \"") + key + "\" has the wrong type");
    }
}

// Bad text and overflow make stoi throw, and trailing characters leave `used` short: "80x" stops
// at 2 of 3. Both cases fall through to the one error below.
int parseInt(const std::string& option, const std::string& value) {
    try {
        std::size_t used = 0;
        int number = std::stoi(value, &used);
        if (used == value.size()) return number;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(option + " needs a whole number, got \"" + value + "\"");
}

}  // namespace

// Keys not listed here are ignored, and values are not range-checked; parseCommandLine does that
// after merging. A member of the wrong type throws midway, with the earlier members already
// written to `s`.
void applySettingsFile(const std::string& path, ServerSettings& s) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read settings file " + path);
    // With exceptions turned off, a syntax error gives a discarded value, so both kinds of bad
    // file share one message.
    Json file = Json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object())
        throw std::runtime_error("settings file " + path + " is not a JSON object");
    readMember(file, "bind_address", s.bindAddress);
    readMember(file, "port", s.port);
    readMember(file, "db_path", s.dbPath);
    readMember(file, "postgres", s.postgres);
    readMember(file, "content_dir", s.contentDir);
    readMember(file, "songs_dir", s.songsDir);
    readMember(file, "threads", s.threads);
    readMember(file, "body_limit", s.bodyLimit);
    readMember(file, "keep_alive_max_count", s.keepAliveMaxCount);
    readMember(file, "keep_alive_timeout", s.keepAliveTimeoutSeconds);
    readMember(file, "header_timeout", s.headerTimeoutSeconds);
    readMember(file, "body_timeout", s.bodyTimeoutSeconds);
    readMember(file, "connections_per_address", s.connectionsPerAddress);
    readMember(file, "max_connections", s.maxConnections);
    readMember(file, "cert_file", s.certFile);
    readMember(file, "key_file", s.keyFile);
    readMember(file, "requiredVersion", s.requiredVersion);
    readMember(file, "androidLink", s.androidLink);
    readMember(file, "require_user_secret", s.requireUserSecret);
    readMember(file, "metrics", s.metrics);
    readMember(file, "access_log", s.accessLog);
    readMember(file, "prm_key", s.prmKey);
    readMember(file, "prm_iv", s.prmIv);
}

// `args` must not include the program name, which would be refused as an unknown option. Asking
// for help does not stop the parsing or the checks, so a bad option beside --help still throws.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // The settings file is read first so that options on the command line win over it.
    std::vector<std::pair<std::string, std::string>> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.showHelp = true;
            continue;
        }
        if (arg == "--bench-trivial") {
            options.emplace_back(arg, "");
            continue;
        }
        // An option listed here also needs a branch in the chain below; without one its value
        // would be accepted and then ignored. --config has no branch because it is applied before
        // the chain runs.
        static const char* withValue[] = {"--config", "--port",  "--bind",    "--db",
                                          "--content", "--songs", "--threads", "--cert",
                                          "--key",     "--postgres"};
        bool known = false;
        for (const char* name : withValue) known = known || arg == name;
        if (!known) throw std::runtime_error("unknown option " + arg + " (see --help)");
        if (i + 1 >= args.size()) throw std::runtime_error(arg + " needs a value");
        // The next argument is taken as the value whatever it looks like, and the increment keeps
        // it from being read as an option: in "--db --help", "--help" becomes the file name.
        options.emplace_back(arg, args[++i]);
    }
    // Several --config files apply in the order given, so a later one overrides the members it
    // shares with an earlier one. Repeated options behave the same way in the next loop.
    for (const auto& [name, value] : options)
        if (name == "--config") applySettingsFile(value, result.settings);

    ServerSettings& s = result.settings;
    for (const auto& [name, value] : options) {
        if (name == "--port") s.port = parseInt(name, value);
        else if (name == "--bind") s.bindAddress = value;
        else if (name == "--db") s.dbPath = value;
        else if (name == "--postgres") s.postgres = value;
        else if (name == "--content") s.contentDir = value;
        else if (name == "--songs") s.songsDir = value;
        else if (name == "--threads") s.threads = parseInt(name, value);
        else if (name == "--cert") s.certFile = value;
        else if (name == "--key") s.keyFile = value;
        else if (name == "--bench-trivial") s.benchTrivialRoute = true;
    }
    // The checks run after both sources are merged, so they cover values from the file too, and a
    // bad file value can be corrected on the command line.
    if (s.port < 0 || s.port > 65535) throw std::runtime_error("port must be 0 to 65535");
    if (s.threads < 1) throw std::runtime_error("threads must be at least 1");
    if (s.bodyLimit < 1024) throw std::runtime_error("body_limit must be at least 1024 bytes");
    if (s.keepAliveMaxCount < 1) throw std::runtime_error("keep_alive_max_count must be at least 1");
    if (s.keepAliveTimeoutSeconds < 1)
        throw std::runtime_error("keep_alive_timeout must be at least 1 second");
    if (s.headerTimeoutSeconds < 1 || s.bodyTimeoutSeconds < 1)
        throw std::runtime_error("header_timeout and body_timeout must be at least 1 second");
    // A per-address limit of 20 with a total of 10 is refused, since one address could never reach
    // its own limit.
    if (s.connectionsPerAddress < 1 || s.maxConnections < s.connectionsPerAddress)
        throw std::runtime_error(
            "connections_per_address must be at least 1 and max_connections at least that");
    // The test fails when exactly one of the two is set. The pair may come from different sources,
    // such as the certificate from the file and the key from --key.
    if (s.certFile.empty() != s.keyFile.empty())
        throw std::runtime_error("HTTPS needs both a certificate and a key");
    return result;
}

// Printed as written, including indentation. The key and option names here are a hand-kept copy of
// those in applySettingsFile and parseCommandLine, so they have to change together.
std::string helpText() {
    return R"(usage: vorn-server [options]

  --config FILE    JSON settings: port, bind_address, db_path, postgres, content_dir, songs_dir,
                   threads, body_limit, keep_alive_max_count, keep_alive_timeout,
                   header_timeout, body_timeout, connections_per_address,
                   max_connections, cert_file, key_file, requiredVersion, androidLink,
                   require_user_secret, metrics, access_log, prm_key, prm_iv
  --port N         port to listen on (0: a free one, printed as "listening on HOST:PORT")
  --bind ADDR      address to listen on (default 127.0.0.1)
  --db FILE        SQLite database file (created when missing)
  --postgres CONN  a PostgreSQL connection string ("host=... dbname=vorn user=vorn")
                   instead of the SQLite file; several servers may share it
  --content DIR    folder with ContentsData.json, Map.json and Lang.json
  --songs DIR      folder served under mp3/
  --threads N      worker threads
  --cert FILE      TLS certificate (PEM); with --key the server speaks HTTPS
  --key FILE       TLS private key (PEM)
  --bench-trivial  also answer POST bench/trivial with a fixed text (transport benchmark)
  --help           this text

Options on the command line override the settings file. SIGHUP re-reads the content
documents; SIGTERM and SIGINT stop after the requests in flight (within 10 s).
)";
}

// A configured folder is returned without looking at the disk. The built-in default counts only if
// it holds ContentsData.json; passing `ec` turns a file system error into "not there" instead of
// an exception. The caller must handle an empty result.
std::optional<std::string> resolveContentDir(const ServerSettings& settings) {
    namespace fs = std::filesystem;
    if (!settings.contentDir.empty()) return settings.contentDir;
    std::error_code ec;
    if (fs::is_regular_file(fs::path(VORN_DEFAULT_CONTENT_DIR) / "ContentsData.json", ec))
        return std::string(VORN_DEFAULT_CONTENT_DIR);
    return std::nullopt;
}

}  // namespace vorn::server
