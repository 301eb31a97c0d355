#include "engine/core/reset_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Registered the way every holder does: at static initialisation, in this order.
[[maybe_unused]] const bool kFirst = engine::ResetRegistry::add("first", [] {
    // Destroy hooks have already run: the world is empty when holders reset.
    journal().push_back(engine::GameObject::find("Kept") ? "first saw an object" : "first");
});
[[maybe_unused]] const bool kSecond = engine::ResetRegistry::add("second", [] { journal().push_back("second"); });

TEST(ResetRegistry, ClearsTheWorldThenRunsEveryResetInTheOrderAdded) {
    engine::World::reset();
    engine::GameObject::create("Kept")->dontDestroyOnLoad();
    journal().clear();

    engine::ResetRegistry::resetAll();

    EXPECT_EQ(journal(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(engine::GameObject::find("Kept"), nullptr);
    const std::vector<std::string> holders = engine::ResetRegistry::holders();
    ASSERT_GE(holders.size(), 2u);
    // Registrations stay: a second reset runs them again.
    journal().clear();
    engine::ResetRegistry::resetAll();
    EXPECT_EQ(journal().size(), 2u);
}

}  // namespace
