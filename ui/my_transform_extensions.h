#pragma once
// Transform operations the screens use, reading poses from content nodes ("px".."sz").
// Each returns its transform so calls chain.
#include "base/json_node.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

class MyTransformExtensions {
public:
    // Destroys and detaches every child now: the transform has no children after the call.
    static engine::Transform& myDestroyChildren(engine::Transform& _t);
    // Local position "px" "py" "pz", rotation "rx" "ry" "rz" (Euler degrees), scale "sx" "sy"
    // "sz"; a missing key keeps that component.
    static engine::Transform& localFromJson(engine::Transform& _t, const JsonNode& _json);
    // Adds the nine values (missing ones add 0).
    static engine::Transform& addTolocalFromJson(engine::Transform& _t, const JsonNode& _json);
    // As localFromJson with position and rotation in world space; scale stays local.
    static engine::Transform& fromJson(engine::Transform& _t, const JsonNode& _json);

    static engine::Transform& localSetX(engine::Transform& _t, float _value);
    static engine::Transform& localSetY(engine::Transform& _t, float _value);
    static engine::Transform& localSetZ(engine::Transform& _t, float _value);
    static engine::Transform& setX(engine::Transform& _t, float _value);
    static engine::Transform& setY(engine::Transform& _t, float _value);
    static engine::Transform& setZ(engine::Transform& _t, float _value);
    static engine::Transform& localSetConstraintsX(engine::Transform& _t, float _minX, float _maxX);
    static engine::Transform& localSetConstraintsY(engine::Transform& _t, float _minY, float _maxY);
    static engine::Transform& localSetConstraintsZ(engine::Transform& _t, float _minZ, float _maxZ);
};

class RectTransformExtensions {
public:
    // Edge offsets measured inwards from the anchors; the other component of each offset stays.
    static void SetLeft(engine::RectTransform& rt, float left);
    static void SetRight(engine::RectTransform& rt, float right);
    static void SetTop(engine::RectTransform& rt, float top);
    static void SetBottom(engine::RectTransform& rt, float bottom);
};

}  // namespace vorn
