/*
 * Works out province colours and info table lines from the current game, keeping no state between
 * calls. For the first three views, tint picks the city's data, turns it into a colour and, if
 * asked, adds lines to the caller's table, so calling it for city after city sums up the whole
 * country. The rivals view has no tint of its own there; rivalTint supplies it for a given party.
 */
#include "campaign/map/map_views.h"

#include <algorithm>

#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"

namespace vorn {

// A linear search keeps the lines in first-added order. Adding 1 under the same key three times
// leaves one line with 3.
void InfoTable::add(const std::string& key, float amount) {
    for (auto& line : lines_) {
        if (line.first == key) {
            line.second += amount;
            return;
        }
    }
    lines_.emplace_back(key, amount);
}

// Channels are clamped one by one, so a bright colour can shift in hue: 0.9 * 1.3 = 1.17 becomes
// 1. Alpha is set to 1 whatever the input had.
engine::Color MapViews::scaled(engine::Color colour, float factor) {
    auto channel = [factor](float c) { return std::clamp(c * factor, 0.0f, 1.0f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b), 1.0f};
}

// Relies on getVotes listing the leading party first; nothing is sorted here. An empty ranking
// gives a null node.
JsonNode MapViews::getChamp(const std::string& city, bool survey) {
    const JsonNode ranking = CurrentGame::getVotes(city, survey);
    const auto keys = ranking.keys();
    if (keys.empty()) return JsonNode::null();
    return CurrentGame::partyData()[keys.front()];
}

// If the player's party is the only one in the ranking, it is returned itself, so callers can't
// assume a rival.
JsonNode MapViews::getRivalChamp(const std::string& city, bool survey) {
    const JsonNode ranking = CurrentGame::getVotes(city, survey);
    const auto keys = ranking.keys();
    if (keys.empty()) return JsonNode::null();
    if (keys.front() == CurrentGame::partyShortName() && keys.size() > 1) return CurrentGame::partyData()[keys[1]];
    return CurrentGame::partyData()[keys.front()];
}

std::optional<engine::Color> MapViews::tint(MapView view, const std::string& city, const std::string& selectedCity,
                                            InfoTable* info) {
    // With no city selected every city adds its lines; otherwise just the selected one does. A
    // null table turns the counting off.
    const bool counted = info && (selectedCity.empty() || city == selectedCity);
    switch (view) {
        case MapView::Survey: {
            const JsonNode champ = getChamp(city, true);
            const engine::Color colour = champ.HasField("color") ? champ["color"].color() : kGrey;
            return scaled(colour, city == selectedCity ? 1.3f : 0.8f);
        }
        case MapView::Buildings: {
            const JsonNode items = CurrentGame::getCityItems(city, "");
            if (items.count() == 0) return kGrey;
            float factor = 1.0f;
            for (auto it = items.begin(); it != items.end(); ++it) {
                const JsonNode item = *it;
                const std::string name(it.key());
                if (name == "office") {
                    // Level 0 gives 0.625, level 3 gives 1 and level 5 gives 1.25. A city with
                    // other items but no office keeps the factor 1. The table line shows the level
                    // counted from 1.
                    factor = (static_cast<float>(item["level"].i()) + 5.0f) * 0.125f;
                    if (counted) {
                        info->add(Lang::text(item["title"].str()) + " " + Lang::text("LEVEL") + " " +
                                      std::to_string(item["level"].i() + 1),
                                  1.0f);
                    }
                } else if (counted) {
                    info->add(Lang::text(ContentsData::jsonMap()["cityItems"][name]["title"].str()), 1.0f);
                }
            }
            return scaled(CurrentGame::partyColor(), factor);
        }
        case MapView::Events: {
            const JsonNode events = CurrentGame::getCityEvents(city, "");
            if (events.count() == 0) return kGrey;
            if (counted) {
                for (const JsonNode& event : events) info->add(Lang::text(event["title"].str()), event["count"].n());
            }
            // The brightness follows the number of different events, not their summed counts: one
            // entry gives 0.75, three give 1.
            return scaled(CurrentGame::partyColor(), (static_cast<float>(events.count()) + 5.0f) * 0.125f);
        }
        case MapView::Rivals:
            return std::nullopt;
    }
    return std::nullopt;
}

engine::Color MapViews::rivalTint(const std::string& city, const std::string& party) {
    JsonNode data = CurrentGame::partyData()[party];
    // A party without an entry is answered with grey before its visits are read.
    if (!data.isObject()) return kGrey;
    const JsonNode visits = data.SetGetField("visit", JsonNode::array());
    return visits.containsAtList(city) ? data["color"].color() : kGrey;
}

}  // namespace vorn
