/*
 * Draws a balance report as one picture with a panel for each rival strategy, side by side, and
 * can write it as a PNG. A first pass over the groups finds the strategies, the highest share and
 * the longest run of days, which fix the picture's size and one common scale for all panels. Each
 * panel is then painted from back to front: grid and figures, axes, then every group's curve with
 * its legend entry. All lines and boxes end in one clipped pixel write.
 */
#include "tools/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/balance_chart_font.h"

namespace vorn::tools {

namespace {

constexpr int kPanelWidth = 640;
// The plot with its title, axis labels and tick figures; the legend goes below it.
constexpr int kPlotHeight = 400;
constexpr int kTitleRoom = 60;
constexpr int kAxisRoom = 48;
constexpr int kSide = 16;
constexpr int kTextScale = 2;
constexpr int kSwatch = 24;
constexpr int kLegendRow = 22;

enum class Align { Left, Centre, Right };

// Rounds to the nearest whole number, halves away from zero, so 12.5 gives "13".
std::string number(double value) { return std::to_string(static_cast<long long>(std::lround(value))); }

// Two decimals keep the labels alike in form: a skill of 0.5 reads "0.50" after the party's name.
std::string legendLabel(const BalanceGroup& g) {
    char skill[16];
    std::snprintf(skill, sizeof skill, "%.2f", g.skill);
    return g.party + " " + skill;
}

// A party's colour, paler for a lower skill.
engine::Color curveColour(engine::Color base, float skill) {
    // Skill 1 keeps the full colour, 0.5 mixes in 30% white and 0 mixes in 60%, so even the palest
    // curve keeps some of its party's colour. Values outside 0 to 1 are clamped first.
    return engine::Color::lerpUnclamped(base, engine::Color::white(), 0.6f * (1.0f - std::clamp(skill, 0.0f, 1.0f)));
}

struct Canvas {
    engine::PixelImage image;

    void plot(int x, int y, engine::Color c) {
        // Points outside the picture are dropped here, so lines and boxes need no clipping of
        // their own.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        // Pixels lie row by row, four bytes each: in a picture 640 wide, x 2 and y 1 start at byte
        // 2568. The cast comes first so that the product is not computed in int.
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        p[3] = 255;
    }
    // A line two pixels wide, so thin curves stay readable.
    void line(double x0, double y0, double x1, double y1, engine::Color c) {
        // One step per pixel along the longer direction leaves no gaps: from (0, 0) to (10, 4)
        // takes 10 steps. The minimum of 1 avoids dividing by zero when both ends meet.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            plot(x, y, c);
            plot(x, y + 1, c);
        }
    }
    void box(int x, int y, int width, int height, engine::Color c) {
        for (int dy = 0; dy < height; ++dy) {
            for (int dx = 0; dx < width; ++dx) plot(x + dx, y + dy, c);
        }
    }
};

}  // namespace

engine::PixelImage drawShareChart(const BalanceReport& report, const PartyColour& colourOf) {
    std::vector<std::string> strategies;
    // Starting at 10, not 0, keeps the scale's divisor above zero for an empty report or one with
    // only zero shares.
    double top = 10.0;
    std::size_t days = 1;
    for (const BalanceGroup& g : report.groups) {
        // Strategies are kept in the order they first appear, which is also the order of the
        // panels from left to right.
        if (std::find(strategies.begin(), strategies.end(), g.rivalStrategy) == strategies.end()) strategies.push_back(g.rivalStrategy);
        for (double share : g.shareByDay) top = std::max(top, share);
        days = std::max(days, g.shareByDay.size());
    }
    // Rounds up to a full ten so that the top grid line meets the plot's upper edge: 43.2 gives
    // 50, and 40 stays 40.
    top = std::ceil(top / 10.0) * 10.0;

    // The legend under each panel: one entry per starting party and skill, in columns.
    std::vector<std::string> labels;
    int labelWidth = 0;
    for (const BalanceGroup& g : report.groups) {
        // The legend's room is measured on the first strategy's groups and used for every panel,
        // so the others are expected to have the same parties and skills.
        if (g.rivalStrategy != strategies.front()) continue;
        labels.push_back(legendLabel(g));
        labelWidth = std::max(labelWidth, chartTextWidth(labels.back(), kTextScale));
    }
    const int entryWidth = kSwatch + 6 + labelWidth + 18;
    // Of the 640 pixels, 608 are left between the margins. With labels 120 wide an entry takes
    // 168, which gives 3 columns; 7 labels then need 3 rows, as the division below rounds up. A
    // very wide label still gets one column.
    const int columns = std::max(1, (kPanelWidth - 2 * kSide) / entryWidth);
    const int rows = static_cast<int>((labels.size() + columns - 1) / columns);
    const int legendTop = kPlotHeight;

    Canvas canvas;
    canvas.image.width = kPanelWidth * static_cast<int>(std::max<std::size_t>(1, strategies.size()));
    canvas.image.height = kPlotHeight + rows * kLegendRow + kSide;
    // Filling every byte with 255 makes the whole picture opaque white.
    canvas.image.rgba.assign(static_cast<std::size_t>(canvas.image.width) * canvas.image.height * 4, 255);

    const engine::Color grid{0.88f, 0.88f, 0.88f};
    const engine::Color axis{0.3f, 0.3f, 0.3f};
    const engine::Color ink{0.1f, 0.1f, 0.1f};
    const int textHeight = chartTextHeight(kTextScale);
    for (std::size_t panel = 0; panel < strategies.size(); ++panel) {
        const int panelLeft = static_cast<int>(panel) * kPanelWidth;
        const double left = panelLeft + kAxisRoom;
        const double right = panelLeft + kPanelWidth - kSide;
        const double bottom = kPlotHeight - kAxisRoom;
        const double upper = kTitleRoom;
        // Day 0 falls on the left edge and the last day on the right, so with 31 days day 15 is in
        // the middle. The minimum of 1 covers a report with a single day.
        const auto x = [&](double day) { return left + (right - left) * day / static_cast<double>(std::max<std::size_t>(1, days - 1)); };
        // Rows count downwards, so a higher share gets a smaller y. With a top of 50, share 0 is
        // at row 352, 25 at 206 and 50 at 60.
        const auto y = [&](double share) { return bottom - (bottom - upper) * share / top; };
        const auto text = [&](double atX, double atY, const std::string& line, Align align) {
            const int width = chartTextWidth(line, kTextScale);
            // The anchor is the text's left edge, middle or right edge, and the shift turns it
            // into the left edge that drawing needs.
            const double shift = align == Align::Left ? 0.0 : align == Align::Centre ? width / 2.0 : width;
            drawChartText(canvas.image, static_cast<int>(std::lround(atX - shift)), static_cast<int>(std::lround(atY)), line, ink,
                          kTextScale);
        };

        text(panelLeft + kPanelWidth / 2.0, 8, "RIVALS: " + strategies[panel], Align::Centre);
        text(left, upper - textHeight - 10, "NATIONAL SHARE %", Align::Left);
        text(right, bottom + textHeight + 14, "DAY", Align::Right);
        // Grid lines start at 10 because the axis itself marks 0, while the figures below start at
        // 0.
        for (double share = 10.0; share <= top; share += 10.0) canvas.line(left, y(share), right, y(share), grid);
        for (double share = 0.0; share <= top; share += 10.0) text(left - 6, y(share) - textHeight / 2.0, number(share), Align::Right);
        for (double day = 10.0; day < static_cast<double>(days); day += 10.0) canvas.line(x(day), upper, x(day), bottom, grid);
        for (double day = 0.0; day < static_cast<double>(days); day += 10.0) text(x(day), bottom + 8, number(day), Align::Centre);
        canvas.line(left, bottom, right, bottom, axis);
        canvas.line(left, upper, left, bottom, axis);
        int entry = 0;
        for (const BalanceGroup& g : report.groups) {
            if (g.rivalStrategy != strategies[panel]) continue;
            const engine::Color colour = curveColour(colourOf(g.party), g.skill);
            // Each day is joined to the one before it, so a group with fewer than two days draws
            // no curve but still gets its legend entry.
            for (std::size_t day = 1; day < g.shareByDay.size(); ++day) {
                canvas.line(x(static_cast<double>(day - 1)), y(g.shareByDay[day - 1]), x(static_cast<double>(day)), y(g.shareByDay[day]), colour);
            }
            // Entries fill a row before starting the next: with 3 columns, entry 4 stands in
            // column 1 of row 1.
            const int column = entry % columns, row = entry / columns;
            ++entry;
            const int ex = panelLeft + kSide + column * entryWidth;
            const int ey = legendTop + row * kLegendRow;
            canvas.box(ex, ey + 2, kSwatch, textHeight - 4, colour);
            text(ex + kSwatch + 6, ey, legendLabel(g), Align::Left);
        }
    }
    return canvas.image;
}

// The result is what the PNG writer reports, so callers learn of a failed write from it.
bool writeShareChart(const std::filesystem::path& file, const BalanceReport& report, const PartyColour& colourOf) {
    return engine::writePng(file, drawShareChart(report, colourOf));
}

}  // namespace vorn::tools
