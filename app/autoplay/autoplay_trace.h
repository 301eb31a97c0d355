#pragma once
// The whole-game bot's account of its run: one JSON line per scene entered and per settled
// action, each with the day, the scene, the money and our national share at that moment:
//   {"event":"action","period":1,"day":4,"scene":"Meeting","action":"meeting","city":"ADANA",
//    "success":75,"budget":180,"gold":50,"nationalShare":21.4}
// Settled actions are read from what the game reports to analytics, as they happen.
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/analytics_event.h"

namespace vorn {

class AutoplayTrace {
public:
    struct Action {
        std::string kind;
        std::string city;
        std::string item;              // what was built or bought: a building, a room kind, a part
        std::optional<float> success;  // the mini-game's percentage; none for a plain purchase
        std::optional<int> rank;       // the election's place
    };

    explicit AutoplayTrace(std::ostream& out);
    ~AutoplayTrace();
    AutoplayTrace(const AutoplayTrace&) = delete;
    AutoplayTrace& operator=(const AutoplayTrace&) = delete;

    void scene(const std::string& name);
    // The game the run plays, once it is on: its save slot, new or continued.
    void game(bool continued);
    // A period played to its end, with the resident memory then.
    void period(int played, double memoryMB);
    // Our line on the backend's leaderboard as the dialog shows it (all empty: not ranked).
    void leaderboard(const std::string& rank, const std::string& name, const std::string& score);
    // The run ends on a screen where nothing moved.
    void stuck(const std::string& scene, const std::string& dialog, float seconds);
    // Prints what was settled since the last call, and hands it back.
    std::vector<Action> flushActions(const std::string& scene);
    int actionsSeen() const { return actionsSeen_; }

    // The action an analytics event stands for, or none for an event that settles nothing.
    static std::optional<Action> actionOf(const services::RecordedEvent& event);

private:
    class Sink;
    void line(const char* event, const std::string& scene, const Action* action);
    std::ostream& out_;
    std::shared_ptr<Sink> sink_;
    int actionsSeen_ = 0;
};

}  // namespace vorn
