#pragma once
// The storage behind `JsonNode` handles; only the document code includes it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json_node.h"

namespace vorn {

struct JsonValue {
    JsonType type = JsonType::Null;
    bool boolean = false;
    float number = 0.0f;
    std::string text;
    // Array elements, or object values with `keys` naming them position by position.
    std::vector<std::shared_ptr<JsonValue>> items;
    std::vector<std::string> keys;

    JsonValue() = default;
    explicit JsonValue(JsonType t) : type(t) {}

    // Position of an object's member, or -1.
    int find(std::string_view key) const;
    // Adds the member, or replaces the value of an existing one.
    void setMember(std::string_view key, std::shared_ptr<JsonValue> value);
    void insertItem(int position, std::shared_ptr<JsonValue> value);
    void eraseAt(int position);
    // Empties it and makes it `t`.
    void reset(JsonType t);
    // After `keys` were reordered or rewritten as a whole.
    void rebuildIndex();
    std::shared_ptr<JsonValue> deepCopy() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Small objects are scanned; big ones (the rules walk objects of a hundred members
    // every day) keep a key index.
    static constexpr std::size_t kIndexFrom = 12;
    std::unique_ptr<std::unordered_map<std::string, int, KeyHash, std::equal_to<>>> index_;
};

// Shortest text that reads back to the same float; integers without a fraction.
std::string formatJsonNumber(float number);

// Lets the document's own code reach into handles.
struct JsonAccess {
    static JsonNode bind(std::shared_ptr<JsonValue> value) { return JsonNode(std::move(value)); }
    static JsonValue* target(const JsonNode& node) { return node.target(); }
    static const std::shared_ptr<JsonValue>* slot(const JsonNode& node) { return node.slot(); }
};

}  // namespace vorn
