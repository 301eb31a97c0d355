#pragma once
// A fresh process for every test: every class-wide state back to its start (through the
// reset registry), the shipped content, map and language documents, an empty in-memory
// store, a seeded random source, the rule hooks as start-up installs them, and no backend
// within reach (a full save stays local). No game is running until `newGame`.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn::test {

// A document of the shipped content folder ("ContentsData.json", "Map.json", "Lang.json").
JsonNode shippedDocument(std::string_view file);

class GameTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 7;

    void SetUp() override;
    void TearDown() override;

    // A game as `vorn --new-game PARTY` starts it: the content's first party when `party`
    // is empty, its first real leader, the lowest free slot, saved. Fails the test for an
    // unknown party or when every slot is taken.
    static void newGame(std::string_view party = {});
};

}  // namespace vorn::test
