/*
 * Builds what stands on a slot: a coloured model with a collider for a stored item, or a flat text
 * sign. Width follows from the slot type and colour from the party stored in the item, and both go
 * into one look that the model builder turns into geometry.
 */
#include "campaign/city/city_look.h"

#include "campaign/city/city.h"
#include "engine/physics/collider.h"
#include "engine/render/world_text.h"
#include "models/city_building.h"
#include "models/model_bounds.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn {
namespace {

constexpr engine::Color kNeutral{0.55f, 0.57f, 0.6f};
constexpr engine::Color kLabel{1.0f, 1.0f, 1.0f};
constexpr float kLabelSize = 1.6f;

}  // namespace

float CityLook::footprint(int slotType) {
    if (slotType == 3) return kLargeSlot;
    if (slotType == 2) return kBigSlot;
    return kNormalSlot;
}

engine::Color CityLook::builderColor(const JsonNode& item) {
    // An item with no party counts as the player's, and a party whose data has no colour gets the
    // neutral grey.
    const std::string party = item["party"].str();
    if (party.empty() || party == CurrentGame::partyShortName()) return CurrentGame::partyColor();
    const JsonNode data = CurrentGame::partyData()[party];
    return data.HasField("color") ? data["color"].color() : kNeutral;
}

// The width depends on the parent's name, so the parent must be the slot itself unless the item is
// the office. A normal slot gives 12 * 0.85 = 10.2.
engine::GameObject* CityLook::buildModel(engine::GameObject& parent, const JsonNode& item, const std::string& objectName) {
    models::CityBuildingLook look;
    look.name = item["name"].str();
    look.level = item["level"].i();
    look.party = builderColor(item);
    // A little margin inside the plate, so neighbours never touch.
    look.footprint = look.name == "office" ? kOfficeFootprint : footprint(City::slotType(parent.name())) * 0.85f;
    engine::GameObject* model = models::buildCityBuilding(&parent, look);
    model->setName(objectName);
    // Fronts face the camera, which looks north.
    if (engine::GameObject* body = model->findChild("Body")) body->transform().setLocalEulerAngles({0, 180, 0});
    // Measured after the turn, so the box covers the body as it stands. Subtracting the position
    // alone makes the world centre a local one, which holds while the model is neither rotated nor
    // scaled.
    if (auto bounds = models::worldBounds(*model)) {
        auto* collider = model->addComponent<engine::BoxCollider>(bounds->size());
        collider->setCenter(bounds->centre() - model->transform().position());
    }
    return model;
}

engine::GameObject* CityLook::buildLabel(engine::GameObject& slot, std::string_view text) {
    engine::GameObject* label = engine::GameObject::create("BUILD", &slot);
    label->transform().setLocalPosition({0, 1.0f, 0});
    label->transform().setLocalEulerAngles({90, 0, 0});
    auto* world = label->addComponent<engine::WorldText>();
    world->setText(text);
    world->setFontSize(kLabelSize);
    world->setFont(Theme::boldFont());
    world->setColor(kLabel);
    world->setAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

}  // namespace vorn
