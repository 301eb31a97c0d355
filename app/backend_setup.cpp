/*
 * Installs the game's store, HTTP client and device id, then settles the backend address, starting
 * a local server when none is configured. The three calls share one static Setup and run in order:
 * prepare records the data folder, startBackend builds its file paths from it and may leave a
 * running server there, and stopBackend ends that server. Cloud pushes are waited for before the
 * server goes, since they may be talking to it.
 */
#include "app/backend_setup.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "app/embedded_server.h"
#include "base/encryption.h"
#include "core/db_manager.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/http_client.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/settings.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "services/cloud/cloud_save_service.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

struct Setup {
    // Empty until prepare has run.
    fs::path dataDir;
    // Null when an address is configured or the server did not start; stopBackend then has nothing
    // to stop.
    std::unique_ptr<EmbeddedServer> server;
};

Setup& setup() {
    static Setup s;
    return s;
}

// Made once per install and kept beside the store, so erasing the store keeps the device.
std::string deviceId(const fs::path& file) {
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    // A missing file and an empty one both read as an empty id, and both lead to a new one.
    if (!id.empty()) return id;
    std::random_device source;
    static const char* hex = "0123456789abcdef";
    // 32 hex digits, four random bits each, make a 128-bit id.
    for (int i = 0; i < 32; ++i) id += hex[source() % 16];
    std::ofstream(file, std::ios::trunc) << id << "\n";
    return id;
}

}  // namespace

bool BackendSetup::prepare(const engine::DataPaths& paths) {
    const engine::Settings& settings = engine::Settings::current();
    // One setting is enough to get here; the other then falls back to the built-in value. A
    // refused pair ends prepare before the store and the HTTP client are installed.
    if (settings.has("prm_key") || settings.has("prm_iv")) {
        if (!Encryption::configure(settings.getString("prm_key", Encryption::prm_key),
                                   settings.getString("prm_iv", Encryption::prm_iv))) {
            engine::Log::error("settings prm_key and prm_iv must each be Base64 of 32 bytes");
            return false;
        }
    }
    setup().dataDir = paths.dataDir();
    engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(paths.prefsFile()));
    engine::HttpClient::setCurrent(std::make_unique<engine::HttpClient>(engine::HttpOptions::fromSettings(settings)));
    DBManager::setDeviceId(deviceId(paths.dataDir() / "device_id"));
    return true;
}

void BackendSetup::startBackend() {
    const engine::Settings& settings = engine::Settings::current();
    std::string baseUrl = settings.getString("backend.baseUrl");
    if (baseUrl.empty()) {
        EmbeddedServer::Options options;
        // The link names the running program, so the server is looked for relative to the game and
        // not to the working directory.
        options.program = EmbeddedServer::findProgram(settings, fs::read_symlink("/proc/self/exe"));
        options.database = setup().dataDir / "vorn-server.db";
        // The documents it serves: the shipped ones, or another set for a trial of other rules.
        options.contentDir = settings.getString("backend.contentDir");
        // One player: a few workers are plenty.
        options.extraArguments = {"--threads", "4"};
        setup().server = EmbeddedServer::start(options);
        if (setup().server) {
            baseUrl = setup().server->baseUrl();
            // Everything the game reaches is then on this machine, with or without a network.
            engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
        }
    }
    // Must come before the cloud service is made, which reads the address back from DBManager.
    DBManager::setBaseUrl(baseUrl);
    services::CloudSaveService::setCurrent(std::make_unique<services::CloudSaveService>(services::CloudSaveService::Options{
        DBManager::baseUrl(), services::GamesIdentity::forInstall(settings, setup().dataDir / "games_identity.json")}));
}

void BackendSetup::stopBackend() {
    // One limit of three seconds for all pushes together, so a backend that does not answer cannot
    // hold up the exit for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (services::CloudSaveService::current().pushesInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        // This loop blocks the caller, so it has to run the queued callbacks itself; otherwise
        // results handed to the main thread would wait until after the loop.
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (setup().server) {
        const int code = setup().server->stop();
        engine::Log::info("embedded backend stopped (exit " + std::to_string(code) + ")");
        // Dropping the server makes a second stopBackend skip this block.
        setup().server.reset();
    }
}

}  // namespace vorn
