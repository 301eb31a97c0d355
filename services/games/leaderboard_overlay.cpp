/*
 * Builds the leaderboard screen in code and fills it when the service answers. Opening creates all
 * the text objects up front, records the overlay as the current one and only then asks for the
 * board, so the reply has just texts to change. The close button and the reply both reach the
 * overlay through a handle that they test first, since it may be closed before either runs.
 */
#include "services/games/leaderboard_overlay.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"

namespace services {

namespace {

// Above every game canvas and dialog, below an advert.
constexpr int kSortingOrder = 29000;
constexpr float kLineHeight = 64.0f;

const engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.9f};
const engine::Color kPanel{0.1f, 0.12f, 0.16f, 1.0f};
const engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kOwnLine{1.0f, 0.85f, 0.3f, 1.0f};
const engine::Color kButton{0.25f, 0.25f, 0.3f, 1.0f};

// Rank 3 with 1200 points reads "3.  Player 3fa9c1  1200".
std::string lineText(const CloudSaveService::ScoreLine& line) {
    return std::to_string(line.rank) + ".  " + line.displayName + "  " + std::to_string(line.score);
}

// The text starts empty and is anchored to the top middle of its parent, so callers pass a
// negative y to go down.
engine::Text* placedText(engine::GameObject& parent, const std::string& name, float y, float size,
                         const engine::Color& color) {
    engine::GameObject* object = engine::UiFactory::text(parent, name, "", size, color);
    engine::UiFactory::rect(*object).place({0.5f, 1.0f}, {1100.0f, kLineHeight}, {0.0f, y});
    return object->getComponent<engine::Text>();
}

}  // namespace

engine::Handle<LeaderboardOverlay> LeaderboardOverlay::current_;

LeaderboardOverlay* LeaderboardOverlay::showing() { return current_.get(); }

LeaderboardOverlay* LeaderboardOverlay::open(CloudSaveService& service, std::string_view leaderboard) {
    if (showing()) return nullptr;
    engine::GameObject* root = nullptr;
    LeaderboardOverlay* overlay = nullptr;
    {
        engine::World::BuildScope scope;
        root = engine::UiFactory::canvas("GamesLeaderboard", kSortingOrder);
        // The backdrop catches every pointer, so the game underneath waits.
        engine::UiFactory::image(*root, "Backdrop", kBackdrop);
        engine::GameObject* panel = engine::UiFactory::image(*root, "Panel", kPanel);
        engine::UiFactory::rect(*panel).place({0.5f, 0.5f}, {1300.0f, 960.0f});
        engine::GameObject* title = engine::UiFactory::text(*panel, "Title", "Leaderboard", 56.0f, kText);
        engine::UiFactory::rect(*title).place({0.5f, 1.0f}, {1100.0f, 90.0f}, {0.0f, -70.0f});

        overlay = root->addComponent<LeaderboardOverlay>();
        overlay->status_ = placedText(*panel, "Status", -160.0f, 40.0f, kText);
        engine::GameObject* list = engine::UiFactory::node(*panel, "Lines");
        engine::UiFactory::rect(*list).place({0.5f, 1.0f}, {1100.0f, kLineHeight * kShownLines}, {0.0f, -200.0f});
        // The half step aims at the middle of each 64-unit slot: row 0 sits at -32, row 1 at -96
        // and row 9 at -608.
        for (int i = 0; i < kShownLines; ++i)
            overlay->lines_[i] = placedText(*list, "Line" + std::to_string(i), -kLineHeight * (i + 0.5f), 40.0f, kText);
        overlay->me_ = placedText(*panel, "Me", -860.0f, 40.0f, kOwnLine);

        engine::GameObject* close = engine::UiFactory::button(*panel, "CloseButton", "Label", "Close", kButton, kText);
        engine::UiFactory::rect(*close).place({1.0f, 1.0f}, {200.0f, 90.0f}, {-120.0f, -60.0f});
        engine::Handle<LeaderboardOverlay> self = overlay;
        close->getComponent<engine::Button>()->addListener([self] {
            if (self) self->onCloseClick();
        });
    }
    root->dontDestroyOnLoad();
    current_ = overlay;
    // Set before the request, so that a reply delivered during the call is not overwritten by this
    // text.
    overlay->status_->setText("Loading...");
    engine::Handle<LeaderboardOverlay> self = overlay;
    service.loadLeaderboard(leaderboard, [self](std::optional<CloudSaveService::Leaderboard> board) {
        if (self) self->show(board);
    });
    return overlay;
}

// Without a board only the status changes, and the rows stay blank. With one, every row is
// written: three scores fill rows 0 to 2 and clear the other seven, while scores past the tenth
// are not shown. The player's own line is separate, so it can appear even when its rank is outside
// the listed rows.
void LeaderboardOverlay::show(const std::optional<CloudSaveService::Leaderboard>& board) {
    if (!board) {
        status_->setText("The leaderboard cannot be reached");
        return;
    }
    status_->setText(board->lines.empty() ? "No scores yet" : "");
    for (int i = 0; i < kShownLines; ++i) {
        const bool shown = i < static_cast<int>(board->lines.size());
        lines_[i]->setText(shown ? lineText(board->lines[static_cast<std::size_t>(i)]) : "");
    }
    me_->setText(board->me ? lineText(*board->me) : "");
}

void LeaderboardOverlay::onCloseClick() {
    // Released here rather than left to the destruction, so a new overlay can be opened straight
    // away. The comparison keeps an overlay that is not the current one from clearing another's
    // place.
    if (current_.get() == this) current_ = nullptr;
    gameObject().destroy();
}

}  // namespace services
