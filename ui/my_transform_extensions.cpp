/*
 * Applies poses from content nodes to transforms, and sets or clamps single axes. The JSON methods
 * share one reader that starts from a fallback vector and overwrites the components whose keys are
 * present: the current pose is the fallback when replacing, zero when adding. The axis setters
 * read the whole position, change one component and write it back, and the clamping methods are
 * built on the local ones. The rect helpers turn inward edge distances into signed offsets.
 */
#include "ui/my_transform_extensions.h"

#include "engine/core/game_object.h"

namespace vorn {
namespace {

// Each component read from its key when present, else kept.
engine::Vector3 read(const JsonNode& json, const char* x, const char* y, const char* z, engine::Vector3 keep) {
    // Presence decides, not the value: an explicit 0 overwrites. For example, a node with only
    // "px" 2 turns (1, 5, 3) into (2, 5, 3).
    if (json.HasField(x)) keep.x = json[x].n();
    if (json.HasField(y)) keep.y = json[y].n();
    if (json.HasField(z)) keep.z = json[z].n();
    return keep;
}

engine::Vector3 offset(const JsonNode& json, const char* x, const char* y, const char* z) {
    return read(json, x, y, z, engine::Vector3::zero());
}

// Both bounds are inclusive and are expected in order, lo no greater than hi. NaN fails both
// comparisons and is returned as it came.
float clampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

engine::Transform& MyTransformExtensions::myDestroyChildren(engine::Transform& _t) {
    for (engine::GameObject* child : _t.gameObject().children()) child->destroyImmediate();
    return _t;
}

engine::Transform& MyTransformExtensions::localFromJson(engine::Transform& _t, const JsonNode& _json) {
    _t.setLocalPosition(read(_json, "px", "py", "pz", _t.localPosition()));
    // Without a rotation key the stored rotation is left alone rather than being read out as Euler
    // angles and written back, a round trip that may not return exactly the same values.
    if (_json.HasField("rx") || _json.HasField("ry") || _json.HasField("rz")) {
        _t.setLocalEulerAngles(read(_json, "rx", "ry", "rz", _t.localEulerAngles()));
    }
    _t.setLocalScale(read(_json, "sx", "sy", "sz", _t.localScale()));
    return _t;
}

engine::Transform& MyTransformExtensions::addTolocalFromJson(engine::Transform& _t, const JsonNode& _json) {
    _t.setLocalPosition(_t.localPosition() + offset(_json, "px", "py", "pz"));
    const engine::Vector3 turn = offset(_json, "rx", "ry", "rz");
    // Angles are summed per component, not composed as rotations: 350 plus 20 passes 370 to the
    // setter. A turn of zero, whether from missing keys or explicit zeros, skips the write.
    if (turn != engine::Vector3::zero()) _t.setLocalEulerAngles(_t.localEulerAngles() + turn);
    // Scale is added, not multiplied: "sx" 0.5 on a scale of (1, 1, 1) gives (1.5, 1, 1).
    _t.setLocalScale(_t.localScale() + offset(_json, "sx", "sy", "sz"));
    return _t;
}

engine::Transform& MyTransformExtensions::fromJson(engine::Transform& _t, const JsonNode& _json) {
    _t.setPosition(read(_json, "px", "py", "pz", _t.position()));
    // The same guard as in localFromJson, here for the world rotation.
    if (_json.HasField("rx") || _json.HasField("ry") || _json.HasField("rz")) {
        _t.setEulerAngles(read(_json, "rx", "ry", "rz", _t.eulerAngles()));
    }
    _t.setLocalScale(read(_json, "sx", "sy", "sz", _t.localScale()));
    return _t;
}

engine::Transform& MyTransformExtensions::localSetX(engine::Transform& _t, float _value) {
    auto p = _t.localPosition();
    p.x = _value;
    _t.setLocalPosition(p);
    return _t;
}

engine::Transform& MyTransformExtensions::localSetY(engine::Transform& _t, float _value) {
    auto p = _t.localPosition();
    p.y = _value;
    _t.setLocalPosition(p);
    return _t;
}

engine::Transform& MyTransformExtensions::localSetZ(engine::Transform& _t, float _value) {
    auto p = _t.localPosition();
    p.z = _value;
    _t.setLocalPosition(p);
    return _t;
}

// Changes x along the world axis. Under a rotated parent this can alter more than one local
// coordinate, so it is not interchangeable with localSetX.
engine::Transform& MyTransformExtensions::setX(engine::Transform& _t, float _value) {
    auto p = _t.position();
    p.x = _value;
    _t.setPosition(p);
    return _t;
}

engine::Transform& MyTransformExtensions::setY(engine::Transform& _t, float _value) {
    auto p = _t.position();
    p.y = _value;
    _t.setPosition(p);
    return _t;
}

engine::Transform& MyTransformExtensions::setZ(engine::Transform& _t, float _value) {
    auto p = _t.position();
    p.z = _value;
    _t.setPosition(p);
    return _t;
}

// The limits are in the parent's space, as the local position is. A value already inside them is
// written back unchanged.
engine::Transform& MyTransformExtensions::localSetConstraintsX(engine::Transform& _t, float _minX, float _maxX) {
    return localSetX(_t, clampTo(_t.localPosition().x, _minX, _maxX));
}

engine::Transform& MyTransformExtensions::localSetConstraintsY(engine::Transform& _t, float _minY, float _maxY) {
    return localSetY(_t, clampTo(_t.localPosition().y, _minY, _maxY));
}

engine::Transform& MyTransformExtensions::localSetConstraintsZ(engine::Transform& _t, float _minZ, float _maxZ) {
    return localSetZ(_t, clampTo(_t.localPosition().z, _minZ, _maxZ));
}

void RectTransformExtensions::SetLeft(engine::RectTransform& rt, float left) {
    rt.setOffsetMin({left, rt.offsetMin().y});
}

void RectTransformExtensions::SetRight(engine::RectTransform& rt, float right) {
    // offsetMax grows outwards from the anchor, so an inset is stored negated: 20 becomes -20, and
    // a negative argument pushes the edge past the anchor.
    rt.setOffsetMax({-right, rt.offsetMax().y});
}

void RectTransformExtensions::SetTop(engine::RectTransform& rt, float top) {
    // Negated for the same reason as in SetRight; SetLeft and SetBottom need no sign change
    // because offsetMin already grows inwards.
    rt.setOffsetMax({rt.offsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(engine::RectTransform& rt, float bottom) {
    rt.setOffsetMin({rt.offsetMin().x, bottom});
}

}  // namespace vorn
