/*
 * Shows a dialog with a line chart of the parties' survey shares over the days, for one city or
 * the whole country. show registers the dialog's template on first use, creates a dialog, sets its
 * title and has draw fill the chart and the legend from PollHistory. The template holds just the
 * empty frame, and onCloned points the dialog's handles at its own nodes. draw adds nodes without
 * clearing old ones, so it is meant to run once per dialog.
 */
#include "campaign/map/poll_history_dialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "campaign/text_fit.h"
#include "engine/core/clone_map.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/poll_history.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

constexpr float kLine = 6.0f;
// Larger than kLine, so the marker shows beyond the line it ends.
constexpr float kDot = 14.0f;

// Runs on the template, so the title and the empty notice stay blank here; they depend on the city
// and the language and are set when a dialog is shown.
void buildPollHistoryDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1440, 940});
    auto* dialog = root.addComponent<PollHistoryDialog>();
    dialog->frame = panel;
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::title, {0, 400}, {1300, 80});
    dialog->titleText->font = Theme::boldFont();
    GameObject* chart = UiFactory::image(*panel, "chart", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*chart).place({0.5f, 0.5f}, PollHistoryDialog::kChartSize, {30, 40});
    dialog->chart = chart;
    dialog->emptyText = WalletLayout::text(*chart, "emptyText", "", Theme::FontSize::large, {0, 0}, {1100, 200},
                                           Theme::mutedText);
    GameObject* legend = UiFactory::node(*panel, "legend");
    UiFactory::rect(*legend).place({0.5f, 0.5f}, {1300, 70}, {0, -300});
    auto* row = legend->addComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 30;
    row->childAlignment = {0.5f, 0.5f};
    dialog->legend = legend;
    WalletLayout::button(*panel, "closeButton", "OK", {0, -400}, {340, 100}, Theme::ok,
                         engine::bindMethod(*dialog, &PollHistoryDialog::onCloseClick));
}

void segment(GameObject& chart, Vector2 from, Vector2 to, engine::Color colour) {
    const Vector2 d = to - from;
    GameObject* line = UiFactory::image(chart, "line", colour);
    UiFactory::rect(*line).place({0.0f, 0.0f}, {d.length(), kLine}, from, {0.0f, 0.5f});
    line->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>});
    line->getComponent<engine::Image>()->raycastTarget = false;
}

void dot(GameObject& chart, Vector2 at, engine::Color colour) {
    GameObject* point = UiFactory::image(chart, "point", colour, Theme::circle());
    UiFactory::rect(*point).place({0.0f, 0.0f}, {kDot, kDot}, at);
    point->getComponent<engine::Image>()->raycastTarget = false;
}

void axisLabel(GameObject& chart, const std::string& text, Vector2 at) {
    GameObject* label = UiFactory::text(chart, "axisLabel", text, Theme::FontSize::caption, Theme::mutedText);
    UiFactory::rect(*label).place({0.0f, 0.0f}, {120, 36}, at);
}

}  // namespace

// An empty city means the whole country. Returns null if no dialog could be created, so callers
// must check the result.
PollHistoryDialog* PollHistoryDialog::show(const std::string& city) {
    if (!engine::Resources::hasTemplate("Dialogs/PollHistoryDialog")) {
        engine::Resources::addTemplate("Dialogs/PollHistoryDialog", buildPollHistoryDialog);
    }
    GameObject* root = DialogSupport::create("PollHistoryDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<PollHistoryDialog>();
    const std::string place = city.empty() ? Lang::text("TURKEY_ALL_CITIES_SURVEY_TITLE") : city;
    if (engine::Text* title = dialog->titleText.get()) {
        setFittedText(*title, Lang::text("POLL_HISTORY_TITLE", {place}), Theme::FontSize::title);
    }
    dialog->draw(city);
    // Comes after draw so that the labels and legend texts added there are fitted too.
    fitTexts(*root);
    if (GameObject* panel = dialog->frame.get()) DialogSupport::scaleIn(*panel, 0.0f);
    return dialog;
}

void PollHistoryDialog::draw(const std::string& city) {
    GameObject* area = chart.get();
    if (!area) return;
    const std::vector<PollPoint> series = PollHistory::series(city);
    // Set before the early return, so an empty history leaves 0 here.
    points = static_cast<int>(series.size());
    if (engine::Text* empty = emptyText.get()) {
        empty->gameObject().setActive(series.empty());
        empty->setText(Lang::text("POLL_HISTORY_EMPTY"));
    }
    if (series.empty()) return;

    // Starting at 10 keeps the scale from collapsing: even if every share is 0, the division by
    // top further down has a valid divisor.
    float top = 10.0f;
    std::vector<std::string> parties;
    // The set spots repeats while the vector keeps the order of first appearance. Parties are
    // gathered from all surveys, so one that is absent from the latest still gets its line.
    std::set<std::string> seen;
    for (const PollPoint& point : series) {
        for (const auto& [party, share] : point.shares) {
            top = std::max(top, share);
            if (seen.insert(party).second) parties.push_back(party);
        }
    }
    // Rounds up to a full ten: 34.2 gives 3.42, then 4, then 40. An exact 40 stays 40.
    top = std::ceil(top / 10.0f) * 10.0f;
    // The parties in the order of the latest survey, largest first.
    const std::map<std::string, float>& latest = series.back().shares;
    // A party absent from the latest survey counts as 0 and sinks to the end. The sort is stable,
    // so equal shares keep their order of first appearance.
    std::stable_sort(parties.begin(), parties.end(), [&latest](const std::string& a, const std::string& b) {
        const float sa = latest.count(a) ? latest.at(a) : 0.0f;
        const float sb = latest.count(b) ? latest.at(b) : 0.0f;
        return sa > sb;
    });

    const Vector2 size = kChartSize;
    const float left = 90.0f, bottom = 60.0f, right = 30.0f, upper = 30.0f;
    const float width = size.x - left - right, height = size.y - bottom - upper;
    // The two ends of the time axis are taken from the first and last entries, so the series has
    // to be in day order.
    const int firstDay = series.front().day, lastDay = series.back().day;
    // Turns a day and a share into a point in the chart, counted from its lower left corner. With
    // days 10 to 30 and a top of 40, day 15 with a share of 10 lies a quarter of the way along and
    // a quarter of the way up. If all points fall on one day they go in the middle, which also
    // avoids dividing by zero.
    auto place = [&](int day, float share) {
        const float t = lastDay == firstDay ? 0.5f : static_cast<float>(day - firstDay) / static_cast<float>(lastDay - firstDay);
        return Vector2{left + t * width, bottom + share / top * height};
    };
    // Five grid lines divide the scale into quarters: a top of 40 gives 0, 10, 20, 30 and 40. Just
    // the height is taken from place, since each line spans the full width.
    for (int step = 0; step <= 4; ++step) {
        const float share = top * static_cast<float>(step) / 4.0f;
        const Vector2 at = place(firstDay, share);
        GameObject* grid = UiFactory::image(*area, "grid", Theme::track);
        UiFactory::rect(*grid).place({0.0f, 0.0f}, {width, 2}, {left, at.y}, {0.0f, 0.5f});
        axisLabel(*area, "%" + std::to_string(static_cast<int>(share)), {left - 55, at.y});
    }
    axisLabel(*area, Lang::text("POLL_HISTORY_DAY", {firstDay}), {left, bottom - 30});
    // With a single survey day, a second label would repeat the first.
    if (lastDay != firstDay) axisLabel(*area, Lang::text("POLL_HISTORY_DAY", {lastDay}), {left + width, bottom - 30});

    // This order is also the order of the legend, so the leader of the latest survey comes first.
    for (const std::string& party : parties) {
        const JsonNode data = CurrentGame::partyData()[party];
        const engine::Color colour = data.HasField("color") ? data["color"].color() : Theme::mutedText;
        bool started = false;
        Vector2 previous;
        for (const PollPoint& point : series) {
            auto found = point.shares.find(party);
            // A survey without this party is skipped, not drawn as 0: with shares on days 1 and 3
            // but none on day 2, one straight segment joins 1 and 3.
            if (found == point.shares.end()) continue;
            const Vector2 at = place(point.day, found->second);
            if (started) segment(*area, previous, at, colour);
            previous = at;
            started = true;
        }
        // Marks the party's last known share, which may be older than the latest survey. A party
        // found in one survey has no segments, so this dot is all that shows it.
        if (started) dot(*area, previous, colour);
        if (GameObject* keys = legend.get()) {
            GameObject* key = UiFactory::node(*keys, "legendItem");
            UiFactory::rect(*key).setSizeDelta({210, 60});
            GameObject* logo = UiFactory::image(*key, "logo", engine::Color::white());
            UiFactory::rect(*logo).place({0.5f, 0.5f}, {56, 56}, {-70, 0});
            if (auto sprite = ResourcePictures::sprite("party-icons/" + ContentsData::parties()[party]["icon"].str())) {
                logo->getComponent<engine::Image>()->sprite = sprite;
            }
            GameObject* swatch = UiFactory::image(*key, "swatch", colour, Theme::roundedRect());
            UiFactory::rect(*swatch).place({0.5f, 0.5f}, {40, 12}, {-20, 0});
            // The legend gives the share in the latest survey, so a party absent from it reads
            // "%0.0" even though its line ends higher.
            const float share = latest.count(party) ? latest.at(party) : 0.0f;
            char text[24];
            std::snprintf(text, sizeof text, "%%%.1f", static_cast<double>(share));
            WalletLayout::text(*key, "share", text, Theme::FontSize::small, {55, 0}, {110, 50});
        }
    }
}

void PollHistoryDialog::onCloseClick() {
    // The dialog still exists while it scales out, so without this flag a second tap would start
    // the closing again.
    if (closing_) return;
    closing_ = true;
    DialogSupport::scaleOutAndDestroy(gameObject(), frame.get());
}

// The builder set these handles to the template's nodes. Without the remapping, a cloned dialog
// would draw into the template instead of itself.
void PollHistoryDialog::onCloned(const engine::CloneMap& map) {
    frame = map.map(frame);
    chart = map.map(chart);
    legend = map.map(legend);
    titleText = map.map(titleText);
    emptyText = map.map(emptyText);
}

}  // namespace vorn
