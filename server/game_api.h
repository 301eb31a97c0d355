#pragma once
// The game's backend requests: each takes the opened request document and returns the reply
// document, or throws ApiError. Nothing is stored for a refused request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/content_library.h"
#include "server/request_fields.h"
#include "server/storage.h"

namespace vorn::server {

struct ReplySettings {
    int requiredVersion = 0;
    std::string androidLink;
    // Once old clients are gone: a request without "userSecret" is refused for every user,
    // not only for those who were issued a secret.
    bool requireUserSecret = false;
};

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
    // The user a request acts as: a number handed out, with the secret its holder was issued.
    std::int64_t actingUser(const Document& request);
    // The digest of the request's "userSecret": "" for an empty one, nullopt when the member
    // is absent (a client that predates secrets) and old clients are still served.
    std::optional<std::string> presentedSecret(const Document& request) const;

    Storage& storage_;
    ContentLibrary& content_;
    ReplySettings settings_;
    Clock clock_;
};

}  // namespace vorn::server
