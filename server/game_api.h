#pragma once
// The game's backend requests: each takes the opened request document and returns the reply
// document, or throws ApiError. Nothing is stored for a refused request.
#include <cstdint>
#include <functional>
#include <string>

#include "server/content_library.h"
#include "server/request_fields.h"
#include "server/storage.h"

namespace vorn::server {

struct ReplySettings {
    int requiredVersion = 0;
    std::string androidLink;
};

enum class LeaderboardType { AllTime = 0, ThisMonth = 1, ThisWeek = 2 };

// Unix seconds of the start of the window a leaderboard type covers, in UTC
// (weeks start on Monday); 0 for all time.
std::int64_t leaderboardWindowStart(LeaderboardType type, std::int64_t now);

class GameApi {
public:
    using Clock = std::function<std::int64_t()>;  // unix seconds

    GameApi(Storage& storage, ContentLibrary& content, ReplySettings settings,
            Clock clock = nullptr);

    static constexpr int kLeaderboardSize = 100;

    Document login(const Document& request);
    Document saveData(const Document& request);
    Document sendScore(const Document& request);
    Document leaderboard(const Document& request);
    Document inviteUser(const Document& request);
    Document loadInvitedGame(const Document& request);
    Document checkServer(const Document& request);

private:
    std::int64_t knownUser(const Document& request);

    Storage& storage_;
    ContentLibrary& content_;
    ReplySettings settings_;
    Clock clock_;
};

}  // namespace vorn::server
