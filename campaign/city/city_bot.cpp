/*
 * Plays the city screen as a player would, by queuing clicks on screen points instead of calling
 * City's methods. One routine runs from start: steps either goes to the office or finds an empty
 * plot, and both ways meet in chooseLine. Waits between taps give dialogs time to open, so their
 * order and length matter. finished_ tells that the plan went through, while done_ is set however
 * early the steps ended.
 */
#include "campaign/city/city_bot.h"

#include <string>

#include "campaign/city/city.h"
#include "campaign/city/city_camera.h"
#include "campaign/city/city_items_dialog.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "models/model_bounds.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {
namespace {

// These paths must match the dialogs' object names; after a rename the lookups find nothing and
// the bot stops short.
constexpr const char* kDialog = "Canvas/CityItemsDialog/insideBgr/";
constexpr const char* kQuestionYes = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kNewsClose = "Canvas/NewsPaperDialog/insideBgr/closeButton";

long long nextFrame() { return engine::Time::frameCount() + 1; }

}  // namespace

void CityBot::start() { startRoutine(play()); }

engine::Routine CityBot::pause() {
    // Full skill waits 0.15 s; skill 0 waits 0.45 to 1.35 s.
    const float seconds = 0.15f + (1.0f - skill_) * engine::Random::range(0.3f, 1.2f);
    co_await engine::WaitRealSeconds{seconds};
}

// True means a click was queued, not that anything reacted to it.
bool CityBot::tap(const std::string& path) {
    engine::GameObject* object = engine::GameObject::find(path);
    if (!object) return false;
    input_->click(nextFrame(), engine::PathInput::screenPoint(*object));
    return true;
}

bool CityBot::tapWorld(engine::Vector3 at) {
    CityCamera* camera = CityCamera::instance.get();
    if (!camera || !camera->cam) return false;
    const engine::Vector3 screen = camera->cam->worldToScreenPoint(at);
    input_->click(nextFrame(), {screen.x, screen.y});
    return true;
}

// A fixed plan takes only its named line. Auto skips what the budget can't pay: with 100 to spend
// and prices 40, 120 and 90, skill below 0.5 takes the first, 40, and higher skill the dearest,
// 90.
std::string CityBot::pick() const {
    engine::GameObject* list = engine::GameObject::find(std::string(kDialog) + "contents");
    if (!list) return {};
    if (plan_.kind != Plan::Kind::Auto) {
        for (engine::GameObject* line : list->children()) {
            if (line->name() == "CityItemsDialogItem_" + plan_.line) return line->name();
        }
        return {};
    }
    std::string chosen;
    // Below zero, so that a free line can still be chosen.
    int chosenPrice = -1;
    const bool news = !CurrentGame::iAmTheRuler();
    for (engine::GameObject* line : list->children()) {
        auto* item = line->getComponent<CityItemsDialogItem>();
        if (!item) continue;
        const int price = item->json[news ? "newsPrice" : "price"].i();
        if (price > CurrentGame::budget()) continue;
        if (skill_ < 0.5f) return line->name();
        if (price > chosenPrice) {
            chosen = line->name();
            chosenPrice = price;
        }
    }
    return chosen;
}

engine::Routine CityBot::play() {
    co_await steps();
    done_ = true;
}

engine::GameObject* CityBot::emptyPlot() const {
    City* city = City::instance.get();
    // Slot types run from 1 to 3, so 0 matches none and the first empty plot is taken. An
    // announced building with a known type gets a plot of that type or none.
    int wanted = 0;
    if (plan_.kind == Plan::Kind::Announce) {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
            if (entry["name"].str() == plan_.line) wanted = entry["slotType"].i();
        }
    }
    engine::GameObject* first = nullptr;
    for (auto& slot : city->slots) {
        if (!slot || city->getSlotJsonItem(city->getSlotId(*slot)).isObject()) continue;
        if (City::slotType(slot->name()) == wanted) return slot.get();
        if (!first) first = slot.get();
    }
    return wanted ? nullptr : first;
}

// The party office's actions open on a tap on the office.
engine::Routine CityBot::campaign() {
    City* city = City::instance.get();
    // Without an office model there is nothing to tap, and the plan ends unfinished.
    if (!city || !city->officeRoot || city->officeRoot->children().empty()) co_return;
    const auto bounds = models::worldBounds(*city->officeRoot->children().front());
    if (!bounds) co_return;
    co_await pause();
    // The office's front at half its height: the first thing a ray from the camera meets.
    if (!tapWorld({bounds->centre().x, bounds->centre().y, bounds->min.z})) co_return;
    co_await engine::WaitRealSeconds{0.6f};
    co_await chooseLine();
    finished_ = chose_;
}

engine::Routine CityBot::chooseLine() {
    co_await pause();
    const std::string line = pick();
    if (line.empty()) {
        // Closes the dialog when no line fits, so it doesn't stay open over the square.
        tap(std::string(kDialog) + "cancelButton");
        chose_ = false;
        co_return;
    }
    tap(std::string(kDialog) + "contents/" + line);
    co_await engine::WaitRealSeconds{0.2f};
    co_await pause();
    tap(std::string(kDialog) + "okButton");
    co_await engine::WaitRealSeconds{0.8f};
    chose_ = true;
}

engine::Routine CityBot::steps() {
    co_await engine::WaitRealSeconds{0.5f};
    City* city = City::instance.get();
    if (!city) co_return;
    if (plan_.kind == Plan::Kind::Campaign) {
        co_await campaign();
        co_return;
    }
    engine::GameObject* plot = emptyPlot();
    if (!plot) co_return;
    co_await pause();
    // The chance of a stray tap falls with skill: 70% at 0, 35% at 0.5, none at 1.
    if (engine::Random::value() < (1.0f - skill_) * 0.7f && city->officeRoot) {
        // The bare square in front of the office: nothing to build there.
        const engine::Vector3 office = city->officeRoot->transform().position();
        if (tapWorld({office.x, 0, office.z - 20})) {
            ++mistakes_;
            co_await engine::WaitRealSeconds{0.4f};
            co_await pause();
        }
    }
    if (!tapWorld(plot->transform().position())) co_return;
    co_await engine::WaitRealSeconds{0.6f};
    // Out of power, City asks a question before it lists the buildings, and that needs a yes
    // first.
    if (!CurrentGame::iAmTheRuler()) {
        co_await pause();
        if (!tap(kQuestionYes)) co_return;
        co_await engine::WaitRealSeconds{0.6f};
    }
    co_await chooseLine();
    if (!chose_) co_return;
    // The newspaper opens after an announcement, so its absence after building is normal.
    if (engine::GameObject::find(kNewsClose)) {
        co_await engine::WaitRealSeconds{1.0f};
        co_await pause();
        tap(kNewsClose);
        co_await engine::WaitRealSeconds{0.5f};
    }
    finished_ = true;
}

}  // namespace vorn
