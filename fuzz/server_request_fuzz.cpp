// The backend's request path without a socket: form body, "data" field, envelope, JSON, handler,
// sealed reply. The first byte picks the request; with its top bit set the rest is taken as the
// request's JSON text and sealed first, so the handlers see more than broken envelopes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "server/api_error.h"
#include "server/cloud_api.h"
#include "server/content_library.h"
#include "server/envelope_codec.h"
#include "server/form_fields.h"
#include "server/game_api.h"
#include "server/sqlite_storage.h"

namespace {

using vorn::server::Document;

// Base64 holds "+", "/" and "="; the rest of an envelope needs no escaping in a form.
std::string formEncoded(const std::string& text) {
    // Other bytes pass through unchanged: "a+b=" becomes "a%2Bb%3D".
    std::string out;
    for (char c : text) {
        if (c == '+') out += "%2B";
        else if (c == '/') out += "%2F";
        else if (c == '=') out += "%3D";
        else out += c;
    }
    return out;
}

// Everything the handlers need, built once in a temporary directory of its own and removed with
// it. The routes capture this, so the object must stay where it was constructed.
struct Backend {
    Backend() {
        engine::Log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so dir can be taken from the
        // string only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        storage = std::make_unique<vorn::server::SqliteStorage>((dir / "fuzz.db").string());
        content = std::make_unique<vorn::server::ContentLibrary>(std::filesystem::path(VORN_SOURCE_DIR) / "content");
        // A fixed time keeps the handlers' results from depending on when an input is run.
        const auto clock = [] { return std::int64_t{1767225600}; };
        game = std::make_unique<vorn::server::GameApi>(*storage, *content, vorn::server::ReplySettings{}, clock);
        cloud = std::make_unique<vorn::server::CloudApi>(*storage, clock);
        routes = {
            [this](const Document& d) { return game->login(d); },
            [this](const Document& d) { return game->saveData(d); },
            [this](const Document& d) { return game->sendScore(d); },
            [this](const Document& d) { return game->leaderboard(d); },
            [this](const Document& d) { return game->inviteUser(d); },
            [this](const Document& d) { return game->loadInvitedGame(d); },
            [this](const Document& d) { return game->checkServer(d); },
            [this](const Document& d) { return cloud->load(d); },
            [this](const Document& d) { return cloud->save(d); },
        };
    }
    ~Backend() {
        // The error code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the routes and both APIs go before the storage
    // and library they were built on.
    std::unique_ptr<vorn::server::SqliteStorage> storage;
    std::unique_ptr<vorn::server::ContentLibrary> content;
    std::unique_ptr<vorn::server::GameApi> game;
    std::unique_ptr<vorn::server::CloudApi> cloud;
    std::vector<std::function<Document(const Document&)>> routes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shared by all inputs of the process, so what one request stores is still there for the next.
    static Backend backend;
    if (size == 0) return 0;
    // The low seven bits choose among the nine routes, wrapping round: 0x0A is 10, and 10 % 9
    // picks saveData. 0x8A picks the same route but has its body sealed first.
    const auto& route = backend.routes[(data[0] & 0x7f) % backend.routes.size()];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) body = "data=" + formEncoded(vorn::Encryption::Encrypt(body));

    const auto field = vorn::server::formDataField("application/x-www-form-urlencoded", body);
    if (!field) return 0;
    try {
        const Document reply = route(vorn::server::openRequest(*field));
        // A reply has to survive sealing and opening unchanged.
        if (vorn::server::openRequest(vorn::server::sealReply(reply)) != reply) std::abort();
    } catch (const vorn::server::ApiError& refused) {
        // A refusal is a normal outcome only with a 4xx status. Exceptions of other types are not
        // caught here, so they end the run as failures too.
        if (refused.status() < 400 || refused.status() > 499) std::abort();
    }
    return 0;
}
