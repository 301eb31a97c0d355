#pragma once
// The chance of a random event after a passed day: a donation from a city, a leaked survey,
// an earthquake or a flood. The draw and the effect of each choice live here; the dialog
// layer installs how an event is shown (`setShow`).
#include <functional>
#include <string>
#include <utility>

#include "base/json_node.h"

namespace vorn {

class RandomEvents {
public:
    using Show = std::function<void(const JsonNode& event)>;

    // The map document's "RandomEvents".
    static JsonNode json();

    // The daily draw: "dailyOdds" percent, then one event by weight.
    static void check();
    // The event the weighted draw takes for a drawn a in 0..S (S = the sum of the weights):
    // the first whose running sum reaches a. None for an empty list.
    static JsonNode pick(const JsonNode& events, int a);

    // What an event's dialog names: a random city, its strongest rival by survey and, for a
    // donation, the amount; `message` is the translated title text.
    struct Drawn {
        std::string city;
        std::string party;
        int addToBudget = 0;
        std::string message;
    };
    static Drawn draw(const JsonNode& event);
    // The first party of the city's survey, or the second when the first is the player's.
    static std::string rivalChamp(const std::string& city);

    // Applies a tapped choice; false when the dialog stays open (help not affordable, or an
    // event of an unknown kind).
    static bool choose(const JsonNode& event, const JsonNode& choice, const Drawn& drawn);

    static void setShow(Show show) { showHandler() = std::move(show); }
    // Replaces the whole daily check (tests of the day cycle); empty restores the draw.
    static void setCheck(std::function<void()> handler) { checkHandler() = std::move(handler); }

private:
    static Show& showHandler() {
        static Show handler;
        return handler;
    }
    static std::function<void()>& checkHandler() {
        static std::function<void()> handler;
        return handler;
    }
};

}  // namespace vorn
