#pragma once
// The headquarters on a fresh game, with the way a player walks into the garage: the view
// dragged below ground selects it, its menu's first button opens the garage menu.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "services/analytics/analytics_service.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {

class GarageTest : public HqTest {
protected:
    static constexpr const char* kMenu = "Canvas/Screen/garageMenu/";
    static constexpr const char* kBuyOk = "Canvas/BuyDialog/insideBgr/buttons/okButton";
    static constexpr const char* kBuyCancel = "Canvas/BuyDialog/insideBgr/buttons/cancelButton";
    static constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/messageText";

    void SetUp() override {
        HqTest::SetUp();
        newGame();
    }
    void TearDown() override {
        services::AnalyticsService::removeSink(analytics);
        HqTest::TearDown();
    }
    // From here on the analytics service is ready and what it receives lands in `analytics`.
    void recordAnalytics() {
        engine::GameObject* host = engine::GameObject::create("VornRules");
        host->dontDestroyOnLoad();
        VornRules::analytics = host->addComponent<AnalyticsUtils>();
        AnalyticsUtils::isReady = true;
        services::AnalyticsService::addSink(analytics);
    }
    // Each event received as its name and its "var" (empty without one).
    std::vector<std::pair<std::string, std::string>> reported() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& event : analytics->events()) {
            const services::ParamValue* var = event.param("var");
            const std::string* text = var ? std::get_if<std::string>(var) : nullptr;
            out.emplace_back(event.name, text ? *text : std::string());
        }
        return out;
    }
    // Drags the view below ground until the garage is the selected room.
    void selectGarage() {
        const engine::Vector2 mid{640, 300};
        for (int i = 0; i < 4 && hq().activeRoom.get() != hq().garageRoom.get(); ++i) {
            mouseDrag(mid, mid + engine::Vector2{0, 260}, 6);
            // Slower than a double tap, which would fly to the room pressed on.
            seconds(0.4f);
        }
        ASSERT_EQ(hq().activeRoom.get(), hq().garageRoom.get());
        seconds(0.5f);
    }
    void openGarageMenu() {
        loadHq();
        selectGarage();
        tap("Canvas/Screen/bottomPanelRoot/customizeBus");
        seconds(0.8f);
        ASSERT_TRUE(exists("Canvas/Screen/garageMenu"));
    }
    void openCategory(const std::string& category) {
        tap(std::string(kMenu) + "categories/InteriorCategoryItem_" + category);
        seconds(0.4f);
    }
    void tapItem(const std::string& var) {
        tap(std::string(kMenu) + "items/item_" + var);
        seconds(0.5f);
    }
    void answer(const char* button) {
        tap(button);
        seconds(0.6f);
    }

    std::shared_ptr<services::MemoryEventSink> analytics = std::make_shared<services::MemoryEventSink>();
};

}  // namespace vorn::test
