/*
 * Builds the scene nodes of the relief: the sea plane, a province with its mesh and tap collider,
 * and the name that goes with it. Each function creates its objects under the parents passed in. A
 * province's node has to exist before its label, because label hangs the anchor on it.
 */
#include "campaign/map/relief_parts.h"

#include <map>
#include <memory>
#include <string>

#include "campaign/map/city_map_layout.h"
#include "campaign/map/label_3d.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_views.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "ui/theme.h"

namespace vorn::ReliefParts {

using engine::GameObject;

namespace {
constexpr engine::Color kLabel{0.1f, 0.12f, 0.18f, 1.0f};
constexpr float kLabelSize = 0.26f;
}  // namespace

GameObject* sea(GameObject& root) {
    GameObject* sea = GameObject::create("MapBackground", &root);
    sea->setLayer(MapLayers::kMapBgr);
    // Just below zero, where the province walls have their foot, so the sea does not share a plane
    // with them.
    sea->transform().setLocalPosition({0, -0.02f, 0});
    static const auto mesh = engine::Mesh::create(engine::Primitives::plane(160, 110));
    sea->addComponent<engine::MeshRenderer>(mesh, engine::Material{kSea});
    sea->addComponent<engine::BoxCollider>(engine::Vector3{160, 0.02f, 110});
    return sea;
}

GameObject* province(GameObject& root, const ProvinceShape& shape) {
    GameObject* node = GameObject::create(shape.key, &root);
    node->setTag("room");
    node->transform().setLocalPosition({shape.centre.x, 0, shape.centre.y});
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    // The first shape seen under a key supplies the mesh for the rest of the run, while the
    // collider below is built from the shape of each call.
    auto& mesh = meshes[shape.key];
    if (!mesh) mesh = engine::Mesh::create(shape.mesh);
    node->addComponent<engine::MeshRenderer>(mesh, engine::Material{MapViews::kGrey});
    node->addComponent<engine::MeshCollider>(shape.colliderVertices, shape.colliderIndices);
    return node;
}

void label(GameObject& node, GameObject& labels, const std::string& key) {
    GameObject* anchor = GameObject::create("labelAnchor", &node);
    anchor->transform().setLocalPosition(CityMapLayout::labelOffset(key));
    anchor->transform().setLocalEulerAngles({90, 0, 0});
    GameObject* label = GameObject::create("MapCityNameText", &labels);
    auto* text = label->addComponent<engine::WorldText>();
    text->setFont(Theme::boldFont());
    text->setFontSize(kLabelSize);
    text->setColor(kLabel);
    // The text sits outside the province's node and does not inherit its position; the anchor
    // handed over here is its link to the province.
    auto* follower = label->addComponent<Label3D>();
    follower->text = text;
    follower->init(key, anchor);
}

}  // namespace vorn::ReliefParts
