#pragma once
// The start of a new game ("PrepareStart"): the leader presented under turning light rays,
// beside the party's flag. Start takes the lowest free save slot (or, with every slot in
// use, one the player picks to overwrite) and goes to the first party board; Back returns to
// the customisation with every choice kept.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "party/logo/party_flag.h"

namespace vorn {

class Leader;

class PrepareStart : public engine::Component {
public:
    static engine::Handle<PrepareStart> instance;
    static void registerScene();

    void onBackClick();
    void onStartClick();
    // Writes the new game into slot `s` and goes to the board.
    void dbSave(int s);

    engine::Handle<engine::Camera> mainCam;
    engine::Handle<engine::GameObject> ray1;
    engine::Handle<engine::GameObject> ray2;
    engine::Handle<PartyFlag> partyFlag;
    engine::Handle<engine::Text> leaderNameText;
    engine::Handle<engine::GameObject> leaderRoot;

    static constexpr float kRaySpeed = 10.0f;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void spawnLeader();
    void lookAtHead(Leader& leader);
    bool leaving_ = false;
};

}  // namespace vorn
