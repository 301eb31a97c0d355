// The rules' own operations on documents.
#include <algorithm>

#include "base/hex_color.h"
#include "base/json_node.h"
#include "base/json_value.h"
#include "engine/core/random.h"

namespace vorn {

// Only a real bool counts: a member holding the number 1 or the text "true" gives false.
bool JsonNode::isTrue(std::string_view key) const {
    const JsonNode m = (*this)[key];
    return m.isBool() && m.b();
}

bool JsonNode::isTrue(std::string_view key, float number) const {
    const JsonNode m = (*this)[key];
    // Both sides are floats compared exactly, with no tolerance, so a sum built up by repeated
    // AddValue calls can miss the number it seems to equal.
    return m.isNumber() && m.n() == number;
}

bool JsonNode::isTrue(std::string_view key, std::string_view text) const {
    // The target can be null, so it is tested before its type is read.
    const JsonValue* m = JsonAccess::target((*this)[key]);
    return m && m->type == JsonType::String && m->text == text;
}

void JsonNode::AddValue(std::string_view key, float number) {
    JsonNode m = (*this)[key];
    if (m.isNumber()) {
        // Adds in place on the stored value, so other handles to the same value see the new sum.
        JsonAccess::target(m)->number += number;
    } else {
        // A member that is not a number is overwritten, not added to: the text "5" plus 2 ends as
        // 2. The cast makes this an assignment to an rvalue handle, as in `node[key] = number`.
        std::move(m) = number;
    }
}

JsonNode JsonNode::SetGetField(std::string_view key) { return SetGetField(key, JsonNode::object()); }

// An existing member is returned whatever its type; the fallback matters only when the key is
// absent.
JsonNode JsonNode::SetGetField(std::string_view key, const JsonNode& fallback) {
    if (!HasField(key)) {
        const auto v = writable(JsonType::Object);
        // When this node does not become an object, nothing is added and the caller gets an empty
        // handle.
        if (!v || v->type != JsonType::Object) return {};
        add(key, fallback);
    }
    return (*this)[key];
}

// A component whose key is absent keeps the value it came in with: {"x": 5} read into (1, 2, 3)
// gives (5, 2, 3). GetVector3 has no such check and reads all three members.
void JsonNode::SetHasField(std::string_view xKey, std::string_view yKey, std::string_view zKey, engine::Vector3& v) const {
    if (HasField(xKey)) v.x = (*this)[xKey].n();
    if (HasField(yKey)) v.y = (*this)[yKey].n();
    if (HasField(zKey)) v.z = (*this)[zKey].n();
}

engine::Vector3 JsonNode::GetVector3(std::string_view xKey, std::string_view yKey, std::string_view zKey) const {
    return {(*this)[xKey].n(), (*this)[yKey].n(), (*this)[zKey].n()};
}

// Each bound has its own default, so {"max": 5} draws between 0 and 5.
float JsonNode::rand() const {
    const float min = HasField("min") ? (*this)["min"].n() : 0.0f;
    const float max = HasField("max") ? (*this)["max"].n() : 1.0f;
    return engine::Random::range(min, max);
}

int JsonNode::randInt() const {
    const int min = HasField("min") ? (*this)["min"].i() : 0;
    const int max = HasField("max") ? (*this)["max"].i() : 1;
    return engine::Random::rangeExclusive(min, max);
}

engine::Color JsonNode::color() const { return vorn::color(str()); }

bool JsonNode::containsAtList(int number) const {
    if (!isArray()) return false;
    for (const JsonNode element : *this) {
        if (element.isNumber() && element.i() == number) return true;
    }
    return false;
}

bool JsonNode::containsAtList(std::string_view text) const {
    if (!isArray()) return false;
    for (const JsonNode element : *this) {
        const JsonValue* v = JsonAccess::target(element);
        if (v->type == JsonType::String && v->text == text) return true;
    }
    return false;
}

// Asks whether every element of this list is among the texts, not the reverse. With texts a and b,
// ["a"] gives true and ["a", "c"] false. An empty list gives true, and one element that is not a
// string gives false.
bool JsonNode::containsAtList(const std::vector<std::string>& texts) const {
    if (!isArray()) return false;
    for (const JsonNode element : *this) {
        const JsonValue* v = JsonAccess::target(element);
        if (v->type != JsonType::String || std::find(texts.begin(), texts.end(), v->text) == texts.end()) return false;
    }
    return true;
}

JsonNode JsonNode::FindAtList(std::string_view key, std::string_view text) const {
    if (!isArray()) return {};
    for (const JsonNode element : *this) {
        // HasField comes first so that elements without the key are skipped before their text is
        // read. The first match wins.
        if (element.HasField(key) && element[key].str() == text) return element;
    }
    return {};
}

void JsonNode::sort(bool ascending) {
    JsonValue* v = target();
    if (!v || (v->type != JsonType::Array && v->type != JsonType::Object)) return;
    std::vector<int> order(v->items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::vector<float> numbers(v->items.size());
    // The sort numbers are read once up front, so the comparator only looks up floats.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = JsonAccess::bind(v->items[i]).n();
    // Sorts positions, not items, so that values and keys can follow the same order: 3, 1, 2
    // ascending gives positions 1, 2, 0. Being stable, it leaves equal numbers in their former
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? numbers[a] < numbers[b] : numbers[a] > numbers[b];
    });
    std::vector<std::shared_ptr<JsonValue>> items;
    std::vector<std::string> keys;
    items.reserve(order.size());
    for (const int position : order) {
        items.push_back(v->items[position]);
        // Each position occurs once in the order, so no key is moved from twice.
        if (v->type == JsonType::Object) keys.push_back(std::move(v->keys[position]));
    }
    v->items = std::move(items);
    if (v->type == JsonType::Object) {
        v->keys = std::move(keys);
        // The key index still maps names to their old positions, so lookups would return the wrong
        // values without this.
        v->rebuildIndex();
    }
}

}  // namespace vorn
