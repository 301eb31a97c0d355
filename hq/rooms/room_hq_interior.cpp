// The furniture of a room: what its state and the try-on place, where each piece stands, the
// paint of its walls, and the tidying of the portrait wall when the furniture mode ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "hq/building/hq_layout.h"
#include "hq/building/room_hq.h"
#include "hq/building/room_looks.h"
#include "hq/rooms/interior_catalogue.h"
#include "hq/rooms/interior_object.h"
#include "hq/rooms/interior_templates.h"
#include "hq/rooms/tablo_delete_button.h"
#include "party/resource_pictures.h"
#include "ui/my_transform_extensions.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::Vector3;

// The front of the back wall, where pictures hang.
constexpr float kWallZ = hq::kRoomDepth - 0.42f;

// Null when there is no such picture; callers then assign an empty texture.
std::shared_ptr<engine::Texture> textureOf(const std::string& path) {
    auto sprite = ResourcePictures::sprite(path);
    return sprite ? sprite->texture : nullptr;
}

MyConstraints boundsOf(const JsonNode& item, const JsonNode& category, float width, bool onWall) {
    // The item's own limits win over its category's, and the room's width decides when neither has
    // any. In a room 8 wide, pictures get x from -3 to 3 and floor pieces from -3.1 to 3.1.
    JsonNode c = item["constraints"].isObject() ? item["constraints"] : category["constraints"];
    MyConstraints bounds;
    if (c.isObject()) {
        // The content gives only x and y; the depth limits below are the same for every piece.
        bounds = MyConstraints(c["minX"].n(), c["maxX"].n(), c["minY"].n(), c["maxY"].n());
    } else if (onWall) {
        bounds = MyConstraints(-width / 2 + 1.0f, width / 2 - 1.0f, 0.8f, 2.2f);
    } else {
        bounds = MyConstraints(-width / 2 + 0.9f, width / 2 - 0.9f, 0.3f, 0.3f);
    }
    // Floor pieces keep clear of the open front and the back wall.
    bounds.minZ = 0.8f;
    bounds.maxZ = hq::kRoomDepth - 0.9f;
    return bounds;
}

// Where a piece stands until the player moves it.
Vector3 defaultSpot(std::string_view kind, float width, std::string_view slot, const MyConstraints& bounds, bool onWall) {
    // The middle of the allowed heights: 1.5 for the default 0.8 to 2.2.
    if (onWall) return {0, (bounds.minY + bounds.maxY) / 2, kWallZ};
    const Vector3 desk = hq::RoomLooks::deskSpot(kind, width);
    if (slot == "desk") return desk;
    // Behind the desk, on the side of the back wall, about where a desk's own chair stands.
    if (slot == "chair") return desk + Vector3{0, 0, 0.95f};
    if (slot == "plant") return {width / 2 - 1.0f, 0.3f, 1.2f};
    return {0, 0.3f, hq::kRoomDepth / 2};
}

// Clear of every piece already in the room.
bool hangsClear(const InteriorObject& picture) {
    // Asks for overlaps directly instead of through refreshCollision, so trying out spots doesn't
    // recolour the picture.
    const GameObject* root = picture.gameObject().parent();
    if (!root) return true;
    for (GameObject* sibling : root->children()) {
        const auto* other = sibling->getComponent<InteriorObject>();
        if (other && other != &picture && sibling->activeSelf() && picture.overlaps(*other)) return false;
    }
    return true;
}

// A picture not hung by the player yet goes to the first spot clear of the others: along its
// own height from the wall's left end, then the heights nearest it. With none clear it stays
// where it is (and shows red).
void hangAtFirstFreeSpot(InteriorObject& picture) {
    if (hangsClear(picture)) return;
    constexpr float kStep = 0.1f;
    const MyConstraints& b = picture.constraints;
    engine::Transform& t = picture.transform();
    const Vector3 start = t.localPosition();
    std::vector<float> heights;
    // The small margin keeps the last step when the added 0.1s have drifted slightly above maxY;
    // the loop over x does the same.
    for (float y = b.minY; y <= b.maxY + 1e-4f; y += kStep) heights.push_back(y);
    // With a start at 1.5 the order is 1.5, then 1.4 and 1.6, and so on outwards, so the picture
    // leaves its own height only when that whole row is taken.
    std::stable_sort(heights.begin(), heights.end(),
                     [&start](float a, float c) { return std::fabs(a - start.y) < std::fabs(c - start.y); });
    for (float y : heights) {
        for (float x = b.minX; x <= b.maxX + 1e-4f; x += kStep) {
            t.setLocalPosition({x, y, start.z});
            if (hangsClear(picture)) return;
        }
    }
    t.setLocalPosition(start);
}

}  // namespace

// Empty until refreshInterior has made the root. The pointers last only until the next
// refreshInterior, which destroys the pieces.
std::vector<InteriorObject*> RoomHq::furniture() const {
    std::vector<InteriorObject*> pieces;
    if (!interiorsRoot) return pieces;
    for (GameObject* child : interiorsRoot->children()) {
        if (auto* piece = child->getComponent<InteriorObject>()) pieces.push_back(piece);
    }
    return pieces;
}

// Rebuilds all furniture from the state: saved pieces first, then the try-on, then the room's own
// pieces and wall colours are shown or hidden to suit. Pass true to drop the try-on as well.
// Pointers to earlier pieces must not be used afterwards.
void RoomHq::refreshInterior(bool deletePreview) {
    // place only sets the suffix when a piece brings one, so an old one would outlive its
    // furniture.
    peopleAnimationSuffix.clear();
    // An older game may have saved a try-on; it was never bought.
    if (stateJson.HasField("previewInterior")) stateJson.remove("previewInterior");
    if (deletePreview) previewInterior = JsonNode();
    if (!interiorsRoot) {
        GameObject* root = GameObject::create("interiorsRoot", inside());
        interiorsRoot = engine::Handle<GameObject>(root);
    }
    // The old pieces must go first, or new pictures would look for spots clear of them.
    MyTransformExtensions::myDestroyChildren(interiorsRoot->transform());

    const JsonNode interiors = stateJson["interiors"];
    // In a slot that holds one piece the try-on stands in for the saved one; in a slot that holds
    // a list it is added to the others.
    const std::string previewSlot = previewInterior.exists() ? previewInterior["slot"].str() : std::string();
    std::vector<bool> painted(editableMaterials.size(), false);
    bool hasDesk = false, hasChair = false, hasPictures = false;
    int n = 0;
    auto place = [&](const JsonNode& entry, const std::string& slot) {
        const std::string var = entry["var"].str();
        const auto found = InteriorCatalogue::find(var);
        // An item no longer in the content is skipped but stays in the state.
        if (!found) {
            engine::Log::warning("headquarters furniture missing from the content: " + var);
            return;
        }
        const JsonNode& item = found->item;
        const JsonNode& category = found->category;
        for (const JsonNode& needed : category["needSlots"]) {
            // Tested against the saved furniture only, so a desk being tried on doesn't yet bring
            // back the things that stand on it.
            if (!interiors.HasField(needed.str())) return;
        }
        // Set after the check above, so a piece that is left out has no effect on the people. If
        // several pieces bring a suffix, the last one placed wins.
        if (category.HasField("animationSuffix")) peopleAnimationSuffix = category["animationSuffix"].str();
        const bool hasTexture = item.HasField("texture"), hasPrefab = item.HasField("prefab");
        // A texture alone paints a wall channel, a prefab alone is a piece of furniture, and both
        // together are a frame with a picture.
        if (hasTexture && !hasPrefab) {
            const int channel = category["channel"].i();
            // The channel comes from the content and is used as an index, so one the room doesn't
            // have is ignored.
            if (channel < 0 || channel >= static_cast<int>(editableMaterials.size())) return;
            const auto texture = textureOf(item["texture"].str());
            for (auto& renderer : editableMaterials[static_cast<size_t>(channel)]) {
                if (!renderer) continue;
                renderer->material.texture = texture;
                renderer->material.color = engine::Color::white();
            }
            painted[static_cast<size_t>(channel)] = true;
            return;
        }
        if (!hasPrefab) return;
        GameObject* object = engine::Resources::instantiate(item["prefab"].str(), interiorsRoot.get());
        auto* piece = object ? object->getComponent<InteriorObject>() : nullptr;
        if (!piece) {
            engine::Log::warning("headquarters furniture template missing: " + item["prefab"].str());
            if (object) object->destroyImmediate();
            return;
        }
        ++n;
        object->setName(var);
        piece->stateJson = entry;
        piece->slotName = slot;
        piece->constraints = boundsOf(item, category, width_, piece->onWall);
        // The order matters: the default spot first, then the stored coordinates over it, then the
        // wall depth, which overrides whatever z came before.
        object->transform().setLocalPosition(defaultSpot(kind, width_, slot, piece->constraints, piece->onWall));
        MyTransformExtensions::localFromJson(object->transform(), entry);
        if (piece->onWall) {
            // Each picture a hair behind the one before, so overlapping ones never flicker.
            Vector3 p = object->transform().localPosition();
            p.z = kWallZ + 0.01f * static_cast<float>(n);
            object->transform().setLocalPosition(p);
            // Only a picture without a stored px is moved; one hung by hand keeps its place. The
            // constraints must be set by now, as the search runs between them.
            if (!entry.HasField("px")) hangAtFirstFreeSpot(*piece);
            hasPictures = true;
        }
        if (hasTexture) {
            if (GameObject* canvas = object->findChild("canvas")) {
                canvas->getComponent<engine::MeshRenderer>()->material.texture = textureOf(item["texture"].str());
            }
        }
        if (slot == Furnishing::kPortraitSlot && piece->onWall) TabloDeleteButton::create(*piece);
        hasDesk = hasDesk || slot == "desk";
        hasChair = hasChair || slot == "chair";
    };

    for (const std::string& slot : interiors.keys()) {
        const JsonNode content = interiors[slot];
        if (content.isArray()) {
            for (const JsonNode& entry : content) place(entry, slot);
        } else if (slot != previewSlot) {
            place(content, slot);
        }
    }
    // Placed last, so a picture being tried on looks for a gap among the saved ones. Its entry has
    // only "var", so it always starts from the default spot.
    if (previewInterior.exists()) {
        JsonNode entry = JsonNode::object();
        entry.add("var", JsonNode(previewInterior["item"]["var"].str()));
        place(entry, previewSlot);
    }

    // The kind's own pieces step aside for the furniture that takes their place.
    if (GameObject* own = inside()->findChild("desk")) own->setActive(!hasDesk);
    if (GameObject* own = inside()->findChild("builtInPortrait")) own->setActive(!hasPictures);
    // A chair of its own replaces the one that comes with the desk. This waits until everything is
    // placed, because the chair's slot may come before the desk's.
    if (hasChair) {
        for (InteriorObject* piece : furniture()) {
            if (piece->slotName != "desk") continue;
            for (GameObject* child : piece->gameObject().children()) {
                if (child->name() == "Chair") child->setActive(false);
            }
        }
    }
    size_t colour = 0;
    for (size_t channel = 0; channel < editableMaterials.size(); ++channel) {
        for (auto& renderer : editableMaterials[channel]) {
            // The colours lie in one flat list across all channels, so the index must advance even
            // for renderers that are skipped. If channel 0 has two renderers and is painted,
            // channel 1 still starts at index 2.
            const engine::Color original = editableColours_[colour++];
            if (painted[channel] || !renderer) continue;
            renderer->material.texture = nullptr;
            renderer->material.color = original;
        }
    }
    // Comes last, when the animation suffix and the new pieces are settled.
    refreshPeople();
}

// Fixes the portraits that hang clear at their present place, has the rest tidied, and rebuilds
// the room from the result. The try-on is kept.
void RoomHq::cleanCollidedInteriors() {
    for (InteriorObject* piece : furniture()) {
        if (piece->slotName != Furnishing::kPortraitSlot) continue;
        // The flag may be out of date, as nothing in refreshInterior updates it.
        piece->refreshCollision();
        // Portraits that overlap get no px, and those that have one keep it unchanged.
        if (piece->collided() || piece->stateJson.HasField("px")) continue;
        // A picture hung where it was put and left clear of the others stays there.
        piece->stateJson.add("px", JsonNode(piece->transform().localPosition().x));
    }
    // Must follow the loop, so that the places just stored are already in the state when it is
    // tidied and the room is rebuilt from it.
    Furnishing::tidyPortraits(stateJson);
    refreshInterior(false);
}

}  // namespace vorn
