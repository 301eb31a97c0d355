#pragma once
// The city-limit sign and the arrival: the rest of the convoy drives past the sign while the
// finish camera turns, and the trip settles once, by the turn's end or a tap.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
class WorldText;
}  // namespace engine

namespace vorn {

class Bus;

// A bus of the convoy at the finish, driving along the road behind the sign.
class ExtraBus : public engine::Component {
public:
    int id = 1;
    engine::Handle<Bus> owner;
    float distance = 0;
    float slide = -2;
    std::vector<engine::Handle<engine::GameObject>> wheels;

protected:
    void fixedUpdate() override;
};

class Tabela : public engine::Component {
public:
    static constexpr float kCameraTurnSeconds = 8.0f;

    engine::Handle<Bus> owner;
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::WorldText> tabelaText;
    std::vector<engine::Handle<engine::WorldText>> otherTabelaTexts;
    engine::Handle<engine::GameObject> firstBusNode;
    engine::TweenHandle camTween;
    bool finished = false;

    void set(const std::string& city);
    void show();
    void finish();
    bool shown() const { return shown_; }

protected:
    void update() override;

private:
    bool shown_ = false;
};

}  // namespace vorn
