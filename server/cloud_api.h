#pragma once
// Stand-in for the cloud-save service: six text variables per games-service player id.
#include <array>
#include <cstdint>
#include <functional>

#include "server/request_fields.h"
#include "server/storage.h"

namespace vorn::server {

class CloudApi {
public:
    using Clock = std::function<std::int64_t()>;

    static const std::array<const char*, 6>& variableNames();

    explicit CloudApi(Storage& storage, Clock clock = nullptr);

    // {"playerId"} → {"playerId", "variables": all six, "" when never written}
    Document load(const Document& request);
    // {"playerId", "variables": some of the six} → {"saved": count}; any other name refuses all.
    Document save(const Document& request);

private:
    Storage& storage_;
    Clock clock_;
};

}  // namespace vorn::server
