#pragma once
// The games service's own leaderboard screen, as the stand-in shows it: a full-screen overlay
// above every canvas, kept across scene loads, listing a leaderboard best first and the
// player's own line, loaded from the service when it opens.
// Objects: "GamesLeaderboard" (root) with "Panel/Status", "Panel/Lines/Line0" to "Line9",
// "Panel/Me" and "Panel/CloseButton".
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "services/cloud/cloud_save_service.h"

namespace services {

class LeaderboardOverlay : public engine::Component {
public:
    static constexpr int kShownLines = 10;

    // Null when one is on screen already.
    static LeaderboardOverlay* open(CloudSaveService& service, std::string_view leaderboard);
    // The overlay on screen, or null.
    static LeaderboardOverlay* showing();

    void onCloseClick();

private:
    void show(const std::optional<CloudSaveService::Leaderboard>& board);

    engine::Handle<engine::Text> status_;
    engine::Handle<engine::Text> lines_[kShownLines];
    engine::Handle<engine::Text> me_;

    static engine::Handle<LeaderboardOverlay> current_;
};

}  // namespace services
