// Writes the form bodies the wrk scripts post: a login that already holds the current
// content versions, a profile save for user 1, and the trivial route's body.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <httplib.h>

#include "base/encryption.h"
#include "server/content_library.h"

namespace {

void writeBody(const std::filesystem::path& file, const nlohmann::ordered_json& request) {
    std::ofstream(file, std::ios::binary)
        << "data=" << httplib::detail::encode_query_param(vorn::Encryption::Encrypt(request.dump()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorn-server-bench-bodies CONTENT_DIR OUT_DIR\n";
        return 1;
    }
    try {
        vorn::server::ContentLibrary content(argv[1]);
        auto documents = content.current();
        std::filesystem::path out(argv[2]);
        std::filesystem::create_directories(out);
        writeBody(out / "login.body",
                  {{"userIdDB", 1}, {"deviceId", "bench-device"}, {"gameUserId", "none"},
                   {"username", "bench"}, {"platform", 0}, {"appVersion", 10500},
                   {"playTime", 60}, {"dataVersion", documents->dataVersion},
                   {"mapVersion", documents->mapVersion}, {"langVersion", documents->langVersion}});
        nlohmann::ordered_json permanent = {{"gold", "120"},
                                            {"owned", {{"hat_red", true}, {"desk_oak", true}}},
                                            {"unlocked", {{"leader_ayla", true}}},
                                            {"elections", {{"BYP", 3}}},
                                            {"offers", nlohmann::ordered_json::object()}};
        writeBody(out / "savedata.body",
                  {{"userIdDB", 1}, {"appVersion", 10500}, {"permanent", permanent}});
        std::ofstream(out / "trivial.body") << "data=x";
    } catch (const std::exception& e) {
        std::cerr << "vorn-server-bench-bodies: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
