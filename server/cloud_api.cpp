#include "server/cloud_api.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "server/api_error.h"
#include "server/stored_limits.h"

namespace vorn::server {

namespace {

constexpr std::size_t kMaxEchoedName = 64;

std::string playerIdOf(const Document& request) {
    std::string id = requireText(request, "playerId", kMaxIdBytes);
    if (id.empty() || id == "none")
        throw ApiError(400, "member \"playerId\" must name a signed-in player");
    return id;
}

bool isVariableName(std::string_view name) {
    const auto& names = CloudApi::variableNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::array<const char*, 6>& CloudApi::variableNames() {
    static const std::array<const char*, 6> names = {
        "cloud_save_slot_0", "cloud_save_slot_1", "cloud_save_slot_2",
        "cloud_save_slot_3", "cloud_save_slot_4", "cloud_pemanent"};
    return names;
}

CloudApi::CloudApi(Storage& storage, Clock clock) : storage_(storage), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

Document CloudApi::load(const Document& request) {
    std::string playerId = playerIdOf(request);
    auto stored = storage_.cloudVariables(playerId);
    Document variables = Document::object();
    for (const char* name : variableNames()) {
        auto it = stored.find(name);
        variables[name] = it == stored.end() ? std::string() : it->second;
    }
    return Document{{"playerId", playerId}, {"variables", std::move(variables)}};
}

Document CloudApi::save(const Document& request) {
    std::string playerId = playerIdOf(request);
    const Document& variables = requireObject(request, "variables");
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : variables.items()) {
        // The reason goes back to the client: a name of megabytes is not echoed whole.
        if (!isVariableName(name))
            throw ApiError(400, "unknown cloud variable \"" + name.substr(0, kMaxEchoedName) + "\"");
        values[name] = requireText(variables, name.c_str(), kMaxCloudValueBytes);
    }
    storage_.setCloudVariables(playerId, values, clock_());
    return Document{{"saved", values.size()}};
}

}  // namespace vorn::server
