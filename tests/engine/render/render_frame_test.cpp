/*
 * Checks how an overlay list groups quads into draw batches. Each case feeds a row of quads
 * through batchesOf and compares the resulting textures and quad counts, so both the grouping and
 * its order are fixed.
 */
#include "engine/render/render_frame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Quads by texture (0: none) and side in pixels, in drawing order; returns the batches'
// textures and quad counts.
std::vector<std::pair<GpuId, int>> batchesOf(const std::vector<std::pair<GpuId, float>>& quads) {
    OverlayList list;
    float x = 0;
    for (const auto& [texture, side] : quads) {
        const Vector2 corners[4] = {{x, 0}, {x + side, 0}, {x + side, side}, {x, side}};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.addQuad(texture, corners, uvs, Color::white());
        x += side;
    }
    std::vector<std::pair<GpuId, int>> batches;
    // A quad is two triangles, hence six indices.
    for (const OverlayBatch& batch : list.batches) batches.emplace_back(batch.texture, static_cast<int>(batch.indexCount / 6));
    return batches;
}

TEST(OverlayListTest, WideUntexturedQuadsKeepABatchWithoutTexture) {
    using Batches = std::vector<std::pair<GpuId, int>>;
    struct Case {
        const char* what;
        std::vector<std::pair<GpuId, float>> quads;
        Batches expected;
    };
    // A batch opened by small plain quads can still take the texture of text that follows, as in
    // the first case, where all three quads end up under texture 7. One wide plain quad rules that
    // out, even when it arrives after a small one, as in the last case.
    const Case cases[] = {
        {"a small plain quad joins the text after it", {{0, 10}, {7, 10}, {0, 10}}, {{7, 3}}},
        {"a screen-wide dim after text starts its own plain batch", {{7, 10}, {0, 720}}, {{7, 1}, {0, 1}}},
        {"text after the dim does not take the dim's batch over", {{0, 720}, {7, 10}}, {{0, 1}, {7, 1}}},
        {"small plain quads after the dim stay with it", {{0, 720}, {0, 10}, {0, 64}}, {{0, 3}}},
        {"a wide quad before any text still makes a plain batch of a small one", {{0, 10}, {0, 100}, {7, 10}},
         {{0, 2}, {7, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(batchesOf(c.quads), c.expected) << c.what;
}

}  // namespace
