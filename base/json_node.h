#pragma once
// The JSON document every rule works on: objects (insertion-ordered, keyed and positional
// access), arrays, texts, numbers held as 32-bit floats, booleans and null.
//
// A `JsonNode` is a reference into a tree, not a copy: writing through a handle changes the
// document it came from, and two handles to one member see each other's writes. Looking up
// a missing member gives the empty reference; it reads as 0, "" and false, and writing to it
// creates the member (and any missing objects on its way) in the tree it came from.
//
// Assignment: `doc["a"] = 5` or `doc["a"] = otherNode` writes into the tree. A scalar is
// written into the member in place; an object or array is hung in shared, so filling it
// afterwards through `otherNode` fills the document too. Assigning to a named handle
// (`JsonNode n = ...; n = other;`) only re-points the handle; `n.set(value)` writes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace vorn {

enum class JsonType { Null, Object, Array, String, Number, Bool };

struct JsonValue;
struct JsonPendingMember;
class JsonNode;

// Why a text did not parse, with the place (line and column from 1).
struct JsonParseError {
    std::string message;
    int line = 0;
    int column = 0;
};

struct JsonParseResult;

class JsonNode {
public:
    // The empty reference, bound to no tree.
    JsonNode() = default;
    JsonNode(int value);
    JsonNode(float value);
    JsonNode(double value);
    JsonNode(bool value);
    JsonNode(const char* value);
    JsonNode(std::string_view value);
    JsonNode(const std::string& value);

    static JsonNode object();
    static JsonNode array();
    static JsonNode null();
    static JsonParseResult parse(std::string_view text);

    JsonNode(const JsonNode&) = default;
    JsonNode(JsonNode&&) noexcept = default;
    ~JsonNode();
    // A named handle re-points; a temporary from an accessor writes into its tree.
    JsonNode& operator=(const JsonNode& other) &;
    JsonNode& operator=(JsonNode&& other) & noexcept;
    JsonNode& operator=(const JsonNode& other) &&;
    JsonNode& operator=(int value) &&;
    JsonNode& operator=(float value) &&;
    JsonNode& operator=(double value) &&;
    JsonNode& operator=(bool value) &&;
    JsonNode& operator=(const char* value) &&;
    JsonNode& operator=(std::string_view value) &&;
    JsonNode& operator=(const std::string& value) &&;
    // A named handle writes a value with `set`; `named = 5` would only re-point it, so it
    // does not compile.
    JsonNode& operator=(int) & = delete;
    JsonNode& operator=(float) & = delete;
    JsonNode& operator=(double) & = delete;
    JsonNode& operator=(bool) & = delete;
    JsonNode& operator=(const char*) & = delete;
    JsonNode& operator=(std::string_view) & = delete;
    JsonNode& operator=(const std::string&) & = delete;
    void set(const JsonNode& value);
    // Writes a number in place without allocating; every handle to the member sees it.
    void setNumber(float value);

    // Type. The empty reference is none of these and `exists()` is false for it.
    bool exists() const { return target() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Null for the empty reference too.
    JsonType type() const;
    bool isObject() const { return type() == JsonType::Object; }
    bool isArray() const { return type() == JsonType::Array; }
    bool isString() const { return type() == JsonType::String; }
    bool isNumber() const { return type() == JsonType::Number; }
    bool isBool() const { return type() == JsonType::Bool; }
    bool isNull() const { return exists() && type() == JsonType::Null; }
    // Whether both handles reach the same value in a tree.
    bool sameAs(const JsonNode& other) const { return exists() && target() == other.target(); }

    // Values. A text that holds a number reads as it (invariant culture); a number's text is
    // its text form; anything else reads as 0, "" or false.
    float n() const;
    std::string str() const;
    bool b() const;
    // The number rounded to the nearest integer, halves to the even neighbour.
    int i() const;

    // Members and elements.
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonNode operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    JsonNode operator[](int position) const;
    JsonNode GetField(std::string_view key) const { return (*this)[key]; }
    bool HasField(std::string_view key) const;
    int count() const;
    // Key of an object's member at a position; empty past the end.
    std::string_view keyAt(int position) const;
    std::vector<std::string> keys() const;

    // Appends to an array (an empty reference or null becomes one), or adds/replaces a member.
    void add(const JsonNode& value);
    void add(std::string_view key, const JsonNode& value);
    void Insert(int position, const JsonNode& value);
    // Removes and returns the member or element; the empty reference when absent.
    JsonNode remove(std::string_view key);
    JsonNode removeAt(int position);
    // Removes a member or element by identity.
    bool removeChild(const JsonNode& child);
    void clear();

    // An independent copy of the whole subtree.
    JsonNode deepCopy() const;
    // Compact text form (indent < 0) or indented by that many spaces per level.
    std::string dump(int indent = -1) const;

    // Rule helpers.
    bool isTrue(std::string_view key) const;
    bool isTrue(std::string_view key, float number) const;
    bool isTrue(std::string_view key, int number) const { return isTrue(key, static_cast<float>(number)); }
    bool isTrue(std::string_view key, std::string_view text) const;
    bool isTrue(std::string_view key, const char* text) const { return isTrue(key, std::string_view(text)); }
    void AddValue(std::string_view key, float number);
    JsonNode SetGetField(std::string_view key);  // default: an empty object
    JsonNode SetGetField(std::string_view key, const JsonNode& fallback);
    JsonNode SetGetField(std::string_view key, int fallback) { return SetGetField(key, JsonNode(fallback)); }
    JsonNode SetGetField(std::string_view key, float fallback) { return SetGetField(key, JsonNode(fallback)); }
    JsonNode SetGetField(std::string_view key, bool fallback) { return SetGetField(key, JsonNode(fallback)); }
    JsonNode SetGetField(std::string_view key, const char* fallback) { return SetGetField(key, JsonNode(fallback)); }
    void SetHasField(std::string_view xKey, std::string_view yKey, std::string_view zKey, engine::Vector3& v) const;
    engine::Vector3 GetVector3(std::string_view xKey, std::string_view yKey, std::string_view zKey) const;
    // From "min" (default 0) to "max" (default 1), both included, by the engine's random source.
    float rand() const;
    // From "min" (default 0) up to but excluding "max" (default 1), both rounded.
    int randInt() const;
    // `Lang.text` of the node's text with an empty argument list; "" for an empty text.
    std::string strLang() const;
    engine::Color color() const;
    bool containsAtList(int number) const;
    bool containsAtList(std::string_view text) const;
    bool containsAtList(const char* text) const { return containsAtList(std::string_view(text)); }
    bool containsAtList(const std::vector<std::string>& texts) const;
    JsonNode FindAtList(std::string_view key, std::string_view text) const;
    // By the members' or elements' numbers; false puts the largest first. Stable.
    void sort(bool ascending);

    // Range over the elements of an array or the values of an object (`key()` names them).
    struct Sentinel {};
    class Iterator {
    public:
        Iterator(std::shared_ptr<JsonValue> container, int position) : container_(std::move(container)), position_(position) {}
        JsonNode operator*() const;
        Iterator& operator++() { ++position_; return *this; }
        bool operator!=(Sentinel) const;
        std::string_view key() const;

    private:
        std::shared_ptr<JsonValue> container_;
        int position_;
    };
    Iterator begin() const;
    Sentinel end() const { return {}; }

private:
    friend struct JsonPendingMember;
    friend struct JsonAccess;
    explicit JsonNode(std::shared_ptr<JsonValue> value, std::shared_ptr<JsonValue> parent = nullptr);

    // The holder of the value this handle reaches (a missing member is looked up again, so
    // it is found once something else has created it); null when there is none.
    const std::shared_ptr<JsonValue>* slot() const;
    JsonValue* target() const;
    // Makes a missing member real (creating missing parents as objects) and returns its
    // value; a null value becomes `containerType` when that is Object or Array.
    std::shared_ptr<JsonValue> materialize(JsonType containerType);
    // As `materialize`, but an unbound handle gets a fresh value of its own; null when the
    // write cannot happen.
    std::shared_ptr<JsonValue> writable(JsonType containerType);
    void assignScalar(const JsonNode& scalar);
    // Replaces whatever this handle reaches by `value` in its container.
    void bindInTree(std::shared_ptr<JsonValue> value);

    std::shared_ptr<JsonValue> value_;
    std::shared_ptr<JsonValue> parent_;          // container of value_, when reached through one
    std::shared_ptr<JsonPendingMember> pending_;  // where a missing member would be created
};

struct JsonParseResult {
    std::optional<JsonNode> document;  // empty when the text did not parse
    JsonParseError error;
    explicit operator bool() const { return document.has_value(); }
};

}  // namespace vorn
