/*
 * Keeps an object's names and values in two parallel vectors, with a hash index beside them once
 * there are enough members. Lookups use the index when it exists and scan the names otherwise, so
 * every change to the names has to leave the index absent or exact. Adding a member updates it in
 * step, while removing and copying rebuild it.
 */
#include "base/json_value.h"

namespace vorn {

int JsonValue::find(std::string_view key) const {
    if (index_) {
        const auto it = index_->find(key);
        return it == index_->end() ? -1 : it->second;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return static_cast<int>(i);
    }
    return -1;
}

void JsonValue::setMember(std::string_view key, std::shared_ptr<JsonValue> value) {
    const int position = find(key);
    if (position >= 0) {
        // The member keeps its position, so the index needs no change.
        items[position] = std::move(value);
        return;
    }
    keys.emplace_back(key);
    items.push_back(std::move(value));
    if (index_) {
        index_->emplace(keys.back(), static_cast<int>(keys.size() - 1));
    } else if (keys.size() >= kIndexFrom) {
        // The twelfth member creates the index.
        rebuildIndex();
    }
}

// Moves only the items and not the keys, so it fits arrays; the position runs from 0 to the
// current size.
void JsonValue::insertItem(int position, std::shared_ptr<JsonValue> value) {
    items.insert(items.begin() + position, std::move(value));
}

void JsonValue::eraseAt(int position) {
    items.erase(items.begin() + position);
    if (type == JsonType::Object) {
        keys.erase(keys.begin() + position);
        // Members after the erased one have moved down by one, so their indexed positions are
        // stale.
        rebuildIndex();
    }
}

void JsonValue::reset(JsonType t) {
    type = t;
    boolean = false;
    number = 0.0f;
    text.clear();
    items.clear();
    keys.clear();
    index_.reset();
}

void JsonValue::rebuildIndex() {
    if (keys.size() < kIndexFrom) {
        index_.reset();
        return;
    }
    if (!index_) index_ = std::make_unique<std::unordered_map<std::string, int, KeyHash, std::equal_to<>>>();
    index_->clear();
    index_->reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) index_->emplace(keys[i], static_cast<int>(i));
}

std::shared_ptr<JsonValue> JsonValue::deepCopy() const {
    auto copy = std::make_shared<JsonValue>(type);
    copy->boolean = boolean;
    copy->number = number;
    copy->text = text;
    copy->keys = keys;
    copy->items.reserve(items.size());
    for (const auto& item : items) copy->items.push_back(item->deepCopy());
    copy->rebuildIndex();
    return copy;
}

}  // namespace vorn
