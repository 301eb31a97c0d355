/*
 * Declares the dialog and the row it repeats. The dialog uses one row type both for the listed
 * players and for the player's own line, and keeps the chosen category between a tab click and the
 * request that follows.
 */
#pragma once
// The best players by category (tabs 0 to 2), the player's own rank, and tab 3 for the
// games service's own leaderboard screen.
#include <array>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/leaderboard_line.h"

namespace vorn {

class LeaderboardDialogItem : public engine::Component {
public:
    engine::Image* partyIcon = nullptr;
    engine::Image* partyInsideIcon = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* partyText = nullptr;
    engine::Text* ratioText = nullptr;
    engine::Text* scoreText = nullptr;

    static LeaderboardDialogItem* create(engine::GameObject& parent, const char* name);
    // Overwrites every text and icon, so `myItem` can be reused for each reply.
    void show(const LeaderboardLine& line);
};

class LeaderboardDialog : public engine::Component {
public:
    // This tab opens another screen and is never stored in `listType`.
    static constexpr int kGamesServiceTab = 3;

    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* itemsRoot = nullptr;
    LeaderboardDialogItem* myItem = nullptr;
    std::array<engine::Image*, 4> tabImages{};
    engine::GameObject* dontHaveScoreYetObject = nullptr;
    int listType = 0;
    // True until the first reply has been shown; it limits the opening animation to that reply.
    bool firstOpen = true;

    static LeaderboardDialog* show();
    void onTabClick(int index);
    void onCloseClick();
    bool isClosing() const { return closing_; }

private:
    void request();
    void showReply(const JsonNode& reply);
    bool closing_ = false;
};

}  // namespace vorn
