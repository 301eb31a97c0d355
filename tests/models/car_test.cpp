/*
 * Holds each kind of car to its expected size, parts and orientation through one table, then
 * checks paint and sirens separately. A new kind of car needs only a row with its builder, name,
 * length and height.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model_test_support.h"
#include "models/car.h"

namespace {

using engine::GameObject;

class CarTest : public models::testing::ModelTest {};

TEST_F(CarTest, EveryCarHasItsPartsAndACarsSize) {
    struct Case {
        // Stored as a function so that a car is built only when the loop reaches its row.
        std::function<GameObject*()> build;
        const char* name;
        float length, height;
    };
    const Case cases[] = {
        {[] { return models::buildCar(nullptr); }, "Car", 4.5f, 1.45f},
        {[] { return models::buildCar(nullptr, {.style = models::CarStyle::Suv}); }, "Car", 4.7f, 1.8f},
        {[] { return models::buildPoliceCar(nullptr); }, "PoliceCar", 4.5f, 1.65f},
        {[] { return models::buildGuardCar(nullptr); }, "GuardCar", 4.7f, 1.8f},
    };
    for (const Case& c : cases) {
        GameObject* car = c.build();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(car->name(), c.name);
        for (const char* path : {"Body", "Windows", "Trim", "Headlights", "TailLights"}) part(*car, path);
        const models::Bounds all = bounds(*car);
        EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
        EXPECT_NEAR(all.size().z, c.length, 0.15f);
        EXPECT_NEAR(all.max.y, c.height, 0.1f);
        EXPECT_LT(all.size().x, 2.2f);
        // Even the rearmost point of the lamps must lie beyond 2, so a car built back to front
        // fails.
        EXPECT_GT(bounds(part(*car, "Headlights")).min.z, 2.0f) << "faces +z";
        for (const char* wheel : {"tekerFrontLeft", "tekerFrontRight", "tekerRearLeft", "tekerRearRight"}) {
            EXPECT_NEAR(bounds(part(*car, std::string("Wheels/") + wheel)).min.y, 0.0f, 0.02f) << wheel;
        }
    }
}

TEST_F(CarTest, PaintAndSirens) {
    GameObject* car = models::buildCar(nullptr, {.body = {0.1f, 0.6f, 0.2f}});
    EXPECT_EQ(material(*car, "Body").color, (engine::Color{0.1f, 0.6f, 0.2f}));

    GameObject* police = models::buildPoliceCar(nullptr);
    // Taken from the body's own mesh, so the light bar cannot raise the height it is compared
    // with.
    const float roof = ownBounds(part(*police, "Body")).max.y;
    for (const char* lens : {"LightBar/Red", "LightBar/Blue"}) {
        // An unlit material keeps its colour whatever the scene's light, which makes the lens look
        // as if it shines.
        EXPECT_FALSE(material(*police, lens).lit) << lens << " glows";
        EXPECT_GE(bounds(part(*police, lens)).min.y, roof) << lens << " sits on the roof";
    }
    EXPECT_GT(material(*police, "LightBar/Red").color.r, 0.8f);
    EXPECT_GT(material(*police, "LightBar/Blue").color.b, 0.8f);

    GameObject* guard = models::buildGuardCar(nullptr);
    EXPECT_FALSE(material(*guard, "LightBar/Blue").lit);
    // The guard car carries the blue lamp alone.
    EXPECT_EQ(guard->findChild("LightBar/Red"), nullptr);
    const engine::Color paint = material(*guard, "Body").color;
    // The three channels together stay under 0.5, an average below 0.17.
    EXPECT_LT(paint.r + paint.g + paint.b, 0.5f) << "a dark car";
}

}  // namespace
