#pragma once
// The chart of the survey shares of every party over the days of the period, nationally or
// for the selected city, from the game document's poll history.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace vorn {

class PollHistoryDialog : public engine::Component {
public:
    static constexpr engine::Vector2 kChartSize{1240, 560};

    static PollHistoryDialog* show(const std::string& city);
    void onCloseClick();

    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::GameObject> chart;
    engine::Handle<engine::GameObject> legend;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> emptyText;
    // How many day points the chart draws (0 when there is no history yet).
    int points = 0;

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    void draw(const std::string& city);
    bool closing_ = false;
};

}  // namespace vorn
