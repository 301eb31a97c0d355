/*
 * Checks picture lookup by name against the shipped files: the sprite's size must match the PNG
 * read directly, a second request must return the same sprite, and an unknown name must give null.
 */
#include "party/resource_pictures.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/render/png_image.h"

namespace vorn::test {
namespace {

TEST(ResourcePictures, TheShippedPicturesLoadByNameAndAMissingOneGivesNothing) {
    // Resource folders are shared by the whole process, so they are cleared before and after.
    engine::Resources::clear();
    engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
    const auto icon = ResourcePictures::sprite("party-icons/dorvela");
    ASSERT_NE(icon, nullptr);
    const auto file = engine::readPng(std::string(VORN_SOURCE_DIR) + "/content/assets/party-icons/dorvela.png");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(icon->texture->width(), file->width);
    EXPECT_EQ(icon->texture->height(), file->height);
    // Pointers are compared here, so an equal but newly decoded picture would fail.
    EXPECT_EQ(ResourcePictures::sprite("party-icons/dorvela"), icon) << "decoded once";
    EXPECT_EQ(ResourcePictures::sprite("party-icons/no-such-party"), nullptr);
    engine::Resources::clear();
}

}  // namespace
}  // namespace vorn::test
