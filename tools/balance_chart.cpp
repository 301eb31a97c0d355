#include "tools/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn::tools {

namespace {

constexpr int kPanelWidth = 640;
constexpr int kHeight = 400;
constexpr int kMargin = 24;

struct Canvas {
    engine::PixelImage image;

    void plot(int x, int y, engine::Color c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        p[3] = 255;
    }
    // A line two pixels wide, so thin curves stay readable.
    void line(double x0, double y0, double x1, double y1, engine::Color c) {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            plot(x, y, c);
            plot(x, y + 1, c);
        }
    }
};

}  // namespace

engine::PixelImage drawShareChart(const BalanceReport& report, const PartyColour& colourOf) {
    std::vector<std::string> strategies;
    double top = 10.0;
    std::size_t days = 1;
    for (const BalanceGroup& g : report.groups) {
        if (std::find(strategies.begin(), strategies.end(), g.rivalStrategy) == strategies.end()) strategies.push_back(g.rivalStrategy);
        for (double share : g.shareByDay) top = std::max(top, share);
        days = std::max(days, g.shareByDay.size());
    }
    top = std::ceil(top / 10.0) * 10.0;
    Canvas canvas;
    canvas.image.width = kPanelWidth * static_cast<int>(std::max<std::size_t>(1, strategies.size()));
    canvas.image.height = kHeight;
    canvas.image.rgba.assign(static_cast<std::size_t>(canvas.image.width) * kHeight * 4, 255);

    const engine::Color grid{0.88f, 0.88f, 0.88f};
    const engine::Color axis{0.3f, 0.3f, 0.3f};
    for (std::size_t panel = 0; panel < strategies.size(); ++panel) {
        const double left = static_cast<double>(panel) * kPanelWidth + kMargin;
        const double right = static_cast<double>(panel + 1) * kPanelWidth - kMargin;
        const double bottom = kHeight - kMargin;
        const double upper = kMargin;
        const auto x = [&](double day) { return left + (right - left) * day / static_cast<double>(std::max<std::size_t>(1, days - 1)); };
        const auto y = [&](double share) { return bottom - (bottom - upper) * share / top; };
        for (double share = 10.0; share <= top; share += 10.0) canvas.line(left, y(share), right, y(share), grid);
        for (double day = 10.0; day < static_cast<double>(days); day += 10.0) canvas.line(x(day), upper, x(day), bottom, grid);
        canvas.line(left, bottom, right, bottom, axis);
        canvas.line(left, upper, left, bottom, axis);
        for (const BalanceGroup& g : report.groups) {
            if (g.rivalStrategy != strategies[panel]) continue;
            const engine::Color base = colourOf(g.party);
            const engine::Color colour = engine::Color::lerpUnclamped(base, engine::Color::white(), 0.6f * (1.0f - std::clamp(g.skill, 0.0f, 1.0f)));
            for (std::size_t day = 1; day < g.shareByDay.size(); ++day) {
                canvas.line(x(static_cast<double>(day - 1)), y(g.shareByDay[day - 1]), x(static_cast<double>(day)), y(g.shareByDay[day]), colour);
            }
        }
    }
    return canvas.image;
}

bool writeShareChart(const std::filesystem::path& file, const BalanceReport& report, const PartyColour& colourOf) {
    return engine::writePng(file, drawShareChart(report, colourOf));
}

}  // namespace vorn::tools
