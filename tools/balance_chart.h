#pragma once
// The share curves of a balance report as a PNG: one panel per rival strategy, side by
// side; in each, the player's mean national share over the days for every starting party
// and skill, in the party's colour, paler for a lower skill. Each panel has its title (the
// rival strategy), axis labels, figures every 10 share points and 10 days, and a legend of
// the parties and skills below; the figures themselves are in the report's table and JSON.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/render/png_image.h"
#include "tools/balance_report.h"

namespace vorn::tools {

using PartyColour = std::function<engine::Color(const std::string& party)>;

engine::PixelImage drawShareChart(const BalanceReport& report, const PartyColour& colourOf);
bool writeShareChart(const std::filesystem::path& file, const BalanceReport& report, const PartyColour& colourOf);

}  // namespace vorn::tools
