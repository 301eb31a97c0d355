#pragma once
// What the rules ask of the layers above them: saving to the backend, sending a score,
// changing screen and reporting to analytics. Start-up installs the real ones; without them
// (the rules alone in a test or a tool) a save stays local, a score gets no reply, a scene
// change and a report are logged and skipped, so a rule never depends on what sits above it.
#include <functional>
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

// The events the rules report; the analytics glue implements them.
class RuleReports {
public:
    virtual ~RuleReports() = default;
    virtual void logSimpleEvent(std::string_view _event) = 0;
    virtual void logDay(std::string_view _event) = 0;
    // `_income` is the day's salary bill.
    virtual void logBudgetUnder5(std::string_view _event, int _income) = 0;
    virtual void logStockChanges(std::string_view _event, int _amount) = 0;
    virtual void logConvertGoldToBudget(int _amount) = 0;
};

class RuleHooks {
public:
    using Reply = std::function<void(JsonNode reply)>;

    struct Handlers {
        // Saves the profile and the active game locally and posts them to the backend.
        std::function<void()> save;
        // Null reply when nothing came back, as the backend client answers.
        std::function<void(float scoreTotal, Reply reply)> sendScore;
        std::function<void(const std::string& sceneName)> loadScene;
        // The reporter of the moment, or none.
        std::function<RuleReports*()> reports;
    };

    static void install(Handlers handlers);

    static void save();
    static void sendScore(float scoreTotal, const Reply& reply);
    static void loadScene(const std::string& sceneName);
    // The active scene; during the frame of a load still the old one.
    static std::string currentScene();
    // None when no reporter is installed or ready.
    static RuleReports* reports();

private:
    static Handlers& handlers();
};

}  // namespace vorn
