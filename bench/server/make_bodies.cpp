// Writes the form bodies the wrk scripts post: a login that already holds the current
// content versions, a profile save for user 1, and the trivial route's body. Given a running
// server and a count, it logs in that many new players there first and writes each one's
// login and save, with the secret the server handed out (login-N.body, savedata-N.body).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <httplib.h>

#include "base/encryption.h"
#include "server/content_library.h"

namespace {

// Adds no newline, so the whole file can be posted as it is.
void writeBody(const std::filesystem::path& file, const nlohmann::ordered_json& request) {
    std::ofstream(file, std::ios::binary)
        << "data=" << httplib::detail::encode_query_param(vorn::Encryption::Encrypt(request.dump()));
}

// nlohmann/json turns a braced list of pairs that start with a string into an object. The empty
// `offers` has to be spelled out as object(), since plain braces would give null.
nlohmann::ordered_json benchProfile() {
    return {{"gold", "120"},
            {"owned", {{"hat_red", true}, {"desk_oak", true}}},
            {"unlocked", {{"leader_ayla", true}}},
            {"elections", {{"BYP", 3}}},
            {"offers", nlohmann::ordered_json::object()}};
}

// Used twice per player: first with id -1 and an empty secret, then with the id and secret from
// the server's reply.
nlohmann::ordered_json loginRequest(int userId, const std::string& device, const std::string& secret,
                                    const vorn::server::ContentDocuments& documents) {
    return {{"userIdDB", userId},     {"deviceId", device},
            {"gameUserId", "none"},   {"username", "bench"},
            {"platform", 0},          {"appVersion", 10500},
            {"playTime", 60},         {"dataVersion", documents.dataVersion},
            {"mapVersion", documents.mapVersion}, {"langVersion", documents.langVersion},
            {"userSecret", secret}};
}

// Logs in `count` new players at `baseUrl` (plain HTTP) and writes their bodies.
void writePlayers(const std::string& baseUrl, int count, const std::filesystem::path& out,
                  const vorn::server::ContentDocuments& documents) {
    httplib::Client client(baseUrl);
    for (int i = 0; i < count; ++i) {
        // The name depends on `i` alone, so another run sends the same device ids again.
        std::string device = "bench-device-" + std::to_string(i);
        std::string body = "data=" + httplib::detail::encode_query_param(vorn::Encryption::Encrypt(
                                         loginRequest(-1, device, "", documents).dump()));
        auto result = client.Post("/login.php", body, "application/x-www-form-urlencoded");
        // `result` is empty when no response arrived, so it is tested before the status is read.
        // One failed login ends the run, and the files of earlier players stay.
        if (!result || result->status != 200)
            throw std::runtime_error("login at " + baseUrl + " failed");
        // The reply is the cipher text itself, without the `data=` prefix or percent-encoding of
        // the request. A missing or mistyped field makes get() throw, which main() reports.
        auto reply = nlohmann::ordered_json::parse(vorn::Encryption::Decrypt(result->body));
        int userId = reply["userIdDB"].get<int>();
        std::string secret = reply["userSecret"].get<std::string>();
        std::string n = std::to_string(i);
        // Keeps the device name of the first login, so id, device and secret in the file belong
        // together.
        writeBody(out / ("login-" + n + ".body"), loginRequest(userId, device, secret, documents));
        writeBody(out / ("savedata-" + n + ".body"), {{"userIdDB", userId},
                                                     {"appVersion", 10500},
                                                     {"permanent", benchProfile()},
                                                     {"userSecret", secret}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The server address and the player count come as a pair: two arguments or four, never three.
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: vorn-server-bench-bodies CONTENT_DIR OUT_DIR [BASE_URL PLAYERS]\n";
        return 1;
    }
    try {
        vorn::server::ContentLibrary content(argv[1]);
        // Fetched once, so all the login bodies of a run carry the same three versions.
        auto documents = content.current();
        std::filesystem::path out(argv[2]);
        std::filesystem::create_directories(out);
        // Written out here because loginRequest() would always add a userSecret field, which this
        // body and the save below leave out.
        writeBody(out / "login.body",
                  {{"userIdDB", 1}, {"deviceId", "bench-device"}, {"gameUserId", "none"},
                   {"username", "bench"}, {"platform", 0}, {"appVersion", 10500},
                   {"playTime", 60}, {"dataVersion", documents->dataVersion},
                   {"mapVersion", documents->mapVersion}, {"langVersion", documents->langVersion}});
        writeBody(out / "savedata.body",
                  {{"userIdDB", 1}, {"appVersion", 10500}, {"permanent", benchProfile()}});
        // Plain text without encryption, unlike the other bodies.
        std::ofstream(out / "trivial.body") << "data=x";
        // Comes last, so the fixed bodies are already written if a login fails.
        if (argc == 5) writePlayers(argv[3], std::stoi(argv[4]), out, *documents);
    } catch (const std::exception& e) {
        std::cerr << "vorn-server-bench-bodies: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
