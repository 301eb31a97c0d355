/*
 * Implements handles that read and write a shared tree of values. A handle is bound to a value,
 * waits on a place where a member would be created, or is unbound. Reads go through slot() and
 * target(), which create nothing, so a missing member reads as a default. Scalar writes and
 * additions go through materialize(), mostly by way of writable(), which builds the missing path
 * first. Assigned objects and arrays go in through bindInTree(), which shares them instead of
 * copying.
 */
#include "base/json_node.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/json_value.h"
#include "engine/core/log.h"

namespace vorn {

// A member that does not exist yet: where writing to it would create it.
struct JsonPendingMember {
    JsonNode parent;
    std::string key;
    bool append = false;  // a position past the end of an array: writing appends
};

namespace {

std::shared_ptr<JsonValue> textValue(std::string_view text) {
    auto v = std::make_shared<JsonValue>(JsonType::String);
    v->text = text;
    return v;
}

std::shared_ptr<JsonValue> numberValue(float number) {
    auto v = std::make_shared<JsonValue>(JsonType::Number);
    v->number = number;
    return v;
}

bool parseFloat(std::string_view text, float& out);

}  // namespace

JsonNode::JsonNode(std::shared_ptr<JsonValue> value, std::shared_ptr<JsonValue> parent)
    : value_(std::move(value)), parent_(std::move(parent)) {}

// Numbers are held as floats, so whole numbers beyond 16777216 can be rounded: 16777217 is kept as
// 16777216.
JsonNode::JsonNode(int value) : value_(numberValue(static_cast<float>(value))) {}
JsonNode::JsonNode(float value) : value_(numberValue(value)) {}
JsonNode::JsonNode(double value) : value_(numberValue(static_cast<float>(value))) {}
JsonNode::JsonNode(bool value) : value_(std::make_shared<JsonValue>(JsonType::Bool)) { value_->boolean = value; }
JsonNode::JsonNode(const char* value) : value_(textValue(value)) {}
JsonNode::JsonNode(std::string_view value) : value_(textValue(value)) {}
JsonNode::JsonNode(const std::string& value) : value_(textValue(value)) {}
JsonNode::~JsonNode() = default;

JsonNode JsonNode::object() { return JsonNode(std::make_shared<JsonValue>(JsonType::Object)); }
JsonNode JsonNode::array() { return JsonNode(std::make_shared<JsonValue>(JsonType::Array)); }
JsonNode JsonNode::null() { return JsonNode(std::make_shared<JsonValue>(JsonType::Null)); }

JsonNode& JsonNode::operator=(const JsonNode& other) & {
    value_ = other.value_;
    parent_ = other.parent_;
    pending_ = other.pending_;
    return *this;
}

JsonNode& JsonNode::operator=(JsonNode&& other) & noexcept {
    value_ = std::move(other.value_);
    parent_ = std::move(other.parent_);
    pending_ = std::move(other.pending_);
    return *this;
}

JsonNode& JsonNode::operator=(const JsonNode& other) && {
    set(other);
    return *this;
}

JsonNode& JsonNode::operator=(int value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(float value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(double value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(bool value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(const char* value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(std::string_view value) && { assignScalar(JsonNode(value)); return *this; }
JsonNode& JsonNode::operator=(const std::string& value) && { assignScalar(JsonNode(value)); return *this; }

// A source that reaches no value is written as an explicit null, so doc["a"] = doc["missing"]
// creates "a" holding null rather than leaving it absent.
void JsonNode::set(const JsonNode& value) {
    const auto* source = value.slot();
    const JsonType type = source ? (*source)->type : JsonType::Null;
    // Scalars are written in place so every handle to the member sees them; containers are
    // hung in as they are, shared with the handle given.
    if (type == JsonType::Object || type == JsonType::Array) {
        bindInTree(*source);
    } else {
        assignScalar(source ? value : JsonNode::null());
    }
}

void JsonNode::setNumber(float value) {
    JsonValue* target = value_ ? value_.get() : materialize(JsonType::Null).get();
    if (!target) {
        assignScalar(JsonNode(value));
        return;
    }
    if (target->type != JsonType::Number) target->reset(JsonType::Number);
    target->number = value;
}

void JsonNode::assignScalar(const JsonNode& scalar) {
    const JsonValue* from = scalar.target();
    const auto to = writable(JsonType::Null);
    // Source and destination can be the same value, as in doc["a"] = doc["a"]; returning here
    // keeps reset from touching the content about to be copied.
    if (!to || to.get() == from) return;
    to->reset(from->type);
    to->boolean = from->boolean;
    to->number = from->number;
    to->text = from->text;
}

namespace {

bool contains(const JsonValue& tree, const JsonValue* wanted) {
    for (const auto& item : tree.items) {
        if (item.get() == wanted) return true;
        if (!item->items.empty() && contains(*item, wanted)) return true;
    }
    return false;
}

// Hanging a tree inside itself would make it endless (and its text form never end): refused.
bool placesInsideItself(const JsonValue* container, const JsonValue* value) {
    // A different value without children cannot hold the container, so no search is needed.
    if (!container || !value || (value != container && value->items.empty())) return false;
    if (value == container || contains(*value, container)) {
        engine::Log::warning("json: a node cannot be placed inside itself; the write was dropped");
        return true;
    }
    return false;
}

}  // namespace

// A value already in reach is replaced inside its container, a waiting place is created, and an
// unbound handle just takes the value. Other handles bound to a replaced value stay with the old
// one.
void JsonNode::bindInTree(std::shared_ptr<JsonValue> value) {
    const JsonValue* container = parent_ ? parent_.get() : (pending_ ? pending_->parent.target() : nullptr);
    if (placesInsideItself(container, value.get())) return;
    if (const auto* held = slot()) {
        if (parent_) {
            // Matched by address, because the handle remembers no position.
            for (auto& item : parent_->items) {
                if (item == *held) {
                    item = value;
                    break;
                }
            }
        } else if (pending_) {
            // Found again by key through the parent: replace it there.
            if (auto parent = pending_->parent.materialize(JsonType::Object)) parent->setMember(pending_->key, value);
        }
        value_ = std::move(value);
        return;
    }
    if (pending_) {
        auto parent = pending_->parent.materialize(pending_->append ? JsonType::Array : JsonType::Object);
        if (parent && parent->type == JsonType::Object && !pending_->append) {
            parent->setMember(pending_->key, value);
        } else if (parent && parent->type == JsonType::Array && pending_->append) {
            parent->items.push_back(value);
        } else {
            engine::Log::warning("json: a member written into a value that is not an object was dropped");
        }
        parent_ = parent;
    }
    value_ = std::move(value);
}

// The pointer leads either to this handle's own field or into the parent's item list, so it holds
// only until one of those changes. Copy the shared pointer before modifying the tree.
const std::shared_ptr<JsonValue>* JsonNode::slot() const {
    if (value_) return &value_;
    // An append place is never looked up again: until this handle has written, it reads as
    // missing, even if the array has grown meanwhile.
    if (!pending_ || pending_->append) return nullptr;
    JsonValue* parent = pending_->parent.target();
    if (!parent || parent->type != JsonType::Object) return nullptr;
    const int position = parent->find(pending_->key);
    return position < 0 ? nullptr : &parent->items[position];
}

JsonValue* JsonNode::target() const {
    const auto* held = slot();
    return held ? held->get() : nullptr;
}

// Works up the chain first. For doc["a"]["b"] = 5 on an empty object, the handle for "b" asks its
// parent for an object, which creates "a" in doc and turns it from null into an object; then "b"
// is created inside it. Once value_ is set, nothing more is created.
std::shared_ptr<JsonValue> JsonNode::materialize(JsonType containerType) {
    if (!value_ && pending_) {
        if (const auto* held = slot()) {
            // The member has been created through another handle meanwhile, so it is adopted.
            // parent_ stays unset here, which is why bindInTree may have to replace by key through
            // pending_.
            value_ = *held;
        } else {
            // An append needs an array as parent, a keyed member an object. A missing or null
            // parent becomes that kind; one of another type is left alone and the write is dropped
            // below.
            auto parent = pending_->parent.materialize(pending_->append ? JsonType::Array : JsonType::Object);
            auto created = std::make_shared<JsonValue>();
            if (parent && parent->type == JsonType::Object && !pending_->append) {
                parent->setMember(pending_->key, created);
            } else if (parent && parent->type == JsonType::Array && pending_->append) {
                parent->items.push_back(created);
            } else {
                engine::Log::warning("json: a member written into a value that is not an object was dropped");
                return nullptr;
            }
            value_ = std::move(created);
            parent_ = std::move(parent);
        }
    }
    // Only null changes its type. A number or text is returned as it is, so a caller that needs a
    // container must check the type it gets back.
    if (value_ && value_->type == JsonType::Null &&
        (containerType == JsonType::Object || containerType == JsonType::Array)) {
        value_->type = containerType;
    }
    return value_;
}

std::shared_ptr<JsonValue> JsonNode::writable(JsonType containerType) {
    if (auto v = materialize(containerType)) return v;
    if (pending_) return nullptr;  // the write was dropped, and said so
    // The handle is unbound, so the new value belongs to no tree until it is added to one.
    value_ = std::make_shared<JsonValue>(containerType);
    return value_;
}

JsonType JsonNode::type() const {
    const JsonValue* v = target();
    return v ? v->type : JsonType::Null;
}

float JsonNode::n() const {
    const JsonValue* v = target();
    if (!v) return 0.0f;
    switch (v->type) {
        case JsonType::Number: return v->number;
        case JsonType::Bool: return v->boolean ? 1.0f : 0.0f;
        case JsonType::String: {
            float parsed = 0.0f;
            // The flag decides, not the number: "12abc" leaves 12 in parsed, yet fails because
            // text remains, and so reads as 0.
            return parseFloat(v->text, parsed) ? parsed : 0.0f;
        }
        default: return 0.0f;
    }
}

std::string JsonNode::str() const {
    const JsonValue* v = target();
    if (!v) return {};
    switch (v->type) {
        case JsonType::String: return v->text;
        case JsonType::Number: return formatJsonNumber(v->number);
        case JsonType::Bool: return v->boolean ? "true" : "false";
        default: return {};
    }
}

bool JsonNode::b() const {
    const JsonValue* v = target();
    if (!v) return false;
    switch (v->type) {
        case JsonType::Bool: return v->boolean;
        case JsonType::Number: return v->number != 0.0f;
        case JsonType::String: {
            // The comparison below runs over the node's text, so without this check "tr" would
            // match as a prefix and a longer text could read past the literal.
            if (v->text.size() != 4) return false;
            return std::equal(v->text.begin(), v->text.end(), "true",
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        }
        default: return false;
    }
}

int JsonNode::i() const {
    const double rounded = std::nearbyint(static_cast<double>(n()));  // the default mode: halves to even
    // A text "nan" gets here through n(). It would fail both range checks below, and converting it
    // to int is undefined.
    if (std::isnan(rounded)) return 0;
    // Clamped before the cast, which is undefined outside the range of int: 3e9 gives 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (const auto* held = slot()) {
        JsonValue* v = held->get();
        if (v->type == JsonType::Object) {
            const int position = v->find(key);
            if (position >= 0) return JsonNode(v->items[position], *held);
        }
    }
    // Looking up creates nothing: the returned handle keeps a copy of this one and the key, and
    // the member comes into being only on a write.
    JsonNode lazy;
    lazy.pending_ = std::make_shared<JsonPendingMember>(JsonPendingMember{*this, std::string(key), false});
    return lazy;
}

JsonNode JsonNode::operator[](int position) const {
    if (const auto* held = slot()) {
        JsonValue* v = held->get();
        if ((v->type == JsonType::Array || v->type == JsonType::Object) && position >= 0 &&
            position < static_cast<int>(v->items.size())) {
            return JsonNode(v->items[position], *held);
        }
    }
    JsonNode lazy;
    // The position itself is not kept. In an array of two elements, writing to [7] adds the third
    // at index 2, and a negative position appends as well.
    lazy.pending_ = std::make_shared<JsonPendingMember>(JsonPendingMember{*this, {}, true});
    return lazy;
}

bool JsonNode::HasField(std::string_view key) const {
    const JsonValue* v = target();
    // A member holding null counts as present.
    return v && v->type == JsonType::Object && v->find(key) >= 0;
}

int JsonNode::count() const {
    const JsonValue* v = target();
    return v ? static_cast<int>(v->items.size()) : 0;
}

// The view points into the object's own key list, so do not keep it across a change to the object.
std::string_view JsonNode::keyAt(int position) const {
    const JsonValue* v = target();
    if (!v || v->type != JsonType::Object || position < 0 || position >= static_cast<int>(v->keys.size())) return {};
    return v->keys[position];
}

std::vector<std::string> JsonNode::keys() const {
    const JsonValue* v = target();
    if (!v || v->type != JsonType::Object) return {};
    return v->keys;
}

void JsonNode::add(const JsonNode& value) {
    const auto v = writable(JsonType::Array);
    if (!v) return;
    // Fetched only after writable, which may add a member to the same container and so move the
    // list an earlier pointer would lead into.
    const auto* source = value.slot();
    // Even a scalar is shared here, whereas assignment copies it: later in-place writes through
    // the given handle show up in this array.
    auto item = source ? *source : std::make_shared<JsonValue>();
    if (placesInsideItself(v.get(), item.get())) return;
    if (v->type == JsonType::Array) {
        v->items.push_back(std::move(item));
    } else {
        engine::Log::warning("json: an element added to a value that is not an array was dropped");
    }
}

void JsonNode::add(std::string_view key, const JsonNode& value) {
    const auto v = writable(JsonType::Object);
    if (!v) return;
    if (v->type != JsonType::Object) {
        engine::Log::warning("json: a member added to a value that is not an object was dropped");
        return;
    }
    const auto* source = value.slot();
    auto item = source ? *source : std::make_shared<JsonValue>();
    if (placesInsideItself(v.get(), item.get())) return;
    v->setMember(key, std::move(item));
}

void JsonNode::Insert(int position, const JsonNode& value) {
    const auto v = writable(JsonType::Array);
    if (!v) return;
    if (v->type != JsonType::Array) {
        engine::Log::warning("json: an element inserted into a value that is not an array was dropped");
        return;
    }
    const auto* source = value.slot();
    auto item = source ? *source : std::make_shared<JsonValue>();
    if (placesInsideItself(v.get(), item.get())) return;
    // Positions outside the array go to the nearest end: with four elements, -3 inserts at 0 and 9
    // appends at 4.
    position = std::clamp(position, 0, static_cast<int>(v->items.size()));
    v->insertItem(position, std::move(item));
}

JsonNode JsonNode::remove(std::string_view key) {
    JsonValue* v = target();
    if (!v || v->type != JsonType::Object) return {};
    const int position = v->find(key);
    if (position < 0) return {};
    // Taken before the erase, so the value outlives its place in the tree. The handle gets no
    // parent, since the value no longer belongs to this container.
    JsonNode removed(v->items[position]);
    v->eraseAt(position);
    return removed;
}

JsonNode JsonNode::removeAt(int position) {
    JsonValue* v = target();
    if (!v || (v->type != JsonType::Array && v->type != JsonType::Object) || position < 0 ||
        position >= static_cast<int>(v->items.size())) {
        return {};
    }
    JsonNode removed(v->items[position]);
    v->eraseAt(position);
    return removed;
}

bool JsonNode::removeChild(const JsonNode& child) {
    JsonValue* v = target();
    const JsonValue* c = child.target();
    if (!v || !c) return false;
    for (std::size_t i = 0; i < v->items.size(); ++i) {
        // Identity decides, not equal content, and only the first match goes if the same value
        // hangs here twice.
        if (v->items[i].get() == c) {
            v->eraseAt(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void JsonNode::clear() {
    JsonValue* v = target();
    if (v && (v->type == JsonType::Array || v->type == JsonType::Object)) v->reset(v->type);
}

JsonNode JsonNode::deepCopy() const {
    const JsonValue* v = target();
    return v ? JsonNode(v->deepCopy()) : JsonNode();
}

JsonNode JsonNode::Iterator::operator*() const {
    if (!container_ || position_ >= static_cast<int>(container_->items.size())) return {};
    // Passing the container as parent lets an object or array assigned through the element replace
    // it in the tree.
    return JsonNode(container_->items[position_], container_);
}

// The position is a plain index, so growth during the loop does not invalidate it, and elements
// appended meanwhile are visited too.
bool JsonNode::Iterator::operator!=(Sentinel) const {
    // The container may shrink while it is walked: stop at its present end.
    return container_ && position_ < static_cast<int>(container_->items.size());
}

std::string_view JsonNode::Iterator::key() const {
    if (!container_ || container_->type != JsonType::Object || position_ >= static_cast<int>(container_->keys.size())) {
        return {};
    }
    return container_->keys[position_];
}

JsonNode::Iterator JsonNode::begin() const {
    const auto* held = slot();
    // With no container the first comparison is already false, so looping over a scalar or a
    // missing member runs zero times.
    if (!held || ((*held)->type != JsonType::Array && (*held)->type != JsonType::Object)) return Iterator(nullptr, 0);
    return Iterator(*held, 0);
}


namespace {

// Spaces, tabs and a leading plus are removed by hand because from_chars accepts none of them; "
// +1.5 " gives 1.5. The decimal sign is a point whatever the locale.
bool parseFloat(std::string_view text, float& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first < last && *first == '+') ++first;
    const auto result = std::from_chars(first, last, out);
    // The whole text must be used up, so "1,5" fails at the comma. A number too large for a float,
    // such as "1e99", fails through the error code.
    return result.ec == std::errc() && result.ptr == last;
}

}  // namespace

}  // namespace vorn
