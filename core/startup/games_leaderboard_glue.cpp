/*
 * Installs two callbacks for the leaderboard: one submits a score and logs the best that comes
 * back, the other opens the board. Both look up the current cloud service when they run, so a
 * service replaced after installation is picked up.
 */
#include "core/startup/games_leaderboard_glue.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "services/cloud/cloud_save_service.h"
#include "services/games/leaderboard_overlay.h"
#include "state/score_utils.h"

namespace vorn {

void GamesLeaderboardGlue::install() {
    GamesLeaderboard::install(
        [](long long score) {
            services::CloudSaveService::current().submitScore(
                kLeaderboardId, score, [score](std::optional<std::int64_t> best) {
                    if (!best) return;  // the service has logged why
                    engine::Log::info("games leaderboard: score " + std::to_string(score) + " submitted, best " +
                                      std::to_string(*best));
                });
        },
        [] { services::LeaderboardOverlay::open(services::CloudSaveService::current(), kLeaderboardId); });
}

}  // namespace vorn
