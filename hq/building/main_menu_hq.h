#pragma once
// The headquarters model that turns slowly behind the main menu: the game's building with its
// signboard and flags when a game can be continued, a bare building otherwise.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/world_text.h"

namespace vorn {

class MainMenuHQ : public engine::Component {
public:
    static constexpr float kTurnDegrees = 160.0f;
    static constexpr float kTurnSeconds = 100.0f;

    MainMenuHQ() = default;
    MainMenuHQ(const MainMenuHQ&) = delete;

    engine::Handle<engine::GameObject> tabelaMesh;
    std::vector<engine::Handle<engine::GameObject>> partyObjects;
    engine::Handle<engine::WorldText> partyNameText;
    engine::Handle<engine::GameObject> frontTransfom;
    // A UI image that covers the model until it is ready (optional).
    engine::Handle<engine::GameObject> fadeImage;

    // The model under `parent`, with this component on its root; behind a menu it may go
    // without its signboard, which would stand among the menu's texts.
    static MainMenuHQ* create(engine::GameObject* parent, bool signboard = true);
    // Puts the model at the back of the main menu's square.
    static void installBehindMainMenu();

protected:
    void start() override;

private:
    engine::Routine prepare();
};

}  // namespace vorn
