// Text form of documents: nlohmann's strict reader feeds our tree; our own writer prints it.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/json_node.h"
#include "base/json_value.h"

namespace vorn {
namespace {

// Receives the reader's events in text order and hangs each value on the innermost open container.
// A false return from a handler stops the reader.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return put(std::make_shared<JsonValue>(JsonType::Null)); }
    bool boolean(bool value) override {
        auto v = std::make_shared<JsonValue>(JsonType::Bool);
        v->boolean = value;
        return put(std::move(v));
    }
    // All numbers are narrowed to float, so integers above 2^24 can change: 16777217 is stored as
    // 16777216.
    bool number_integer(number_integer_t value) override { return number(static_cast<float>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(static_cast<float>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return number(static_cast<float>(value)); }
    bool string(string_t& value) override {
        auto v = std::make_shared<JsonValue>(JsonType::String);
        v->text = std::move(value);
        return put(std::move(v));
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonType::Object); }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonType::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        errorPosition_ = position;
        errorMessage_ = ex.what();
        return false;
    }

    std::shared_ptr<JsonValue> root;
    std::size_t errorPosition_ = 0;
    std::string errorMessage_;

private:
    bool number(float value) {
        auto v = std::make_shared<JsonValue>(JsonType::Number);
        v->number = value;
        return put(std::move(v));
    }
    bool put(std::shared_ptr<JsonValue> value) {
        if (stack_.empty()) {
            root = std::move(value);
        } else if (stack_.back()->type == JsonType::Object) {
            // A repeated key replaces the earlier value but keeps its place: {"a":1,"b":2,"a":3}
            // yields a = 3, then b = 2.
            stack_.back()->setMember(key_, std::move(value));
        } else {
            stack_.back()->items.push_back(std::move(value));
        }
        return true;
    }
    bool open(JsonType type) {
        // Deeper trees could exhaust the stack of the recursive writer and copier.
        if (stack_.size() >= kMaxDepth) {
            errorMessage_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        auto v = std::make_shared<JsonValue>(type);
        // The raw pointer is taken before the shared pointer is moved away. It stays good because
        // the parent, or root, now owns the value.
        JsonValue* raw = v.get();
        // Attach before pushing: put() uses the top of the stack as parent, so the other order
        // would make the container its own child.
        put(std::move(v));
        stack_.push_back(raw);
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // Counts containers open at the same time: 512 nested arrays are accepted and the 513th stops
    // the reader.
    static constexpr std::size_t kMaxDepth = 512;
    std::vector<JsonValue*> stack_;
    // Name for the next value. Keys of a nested object may overwrite it, because the nested object
    // was already attached under its own name when it was opened.
    std::string key_;
};

void lineAndColumn(std::string_view text, std::size_t position, int& line, int& column) {
    line = 1;
    column = 1;
    const std::size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

void writeText(std::string& out, std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes would be negative and pass the control character test
        // below; as unsigned they are copied through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    // The two hex digits of the byte: 0x1f gives '1' and 'f'.
                    out += digits[c >> 4];
                    out += digits[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// A negative indent means compact output with no line breaks. Indent 2 at depth 3 writes six
// spaces, while indent 0 breaks lines without indenting.
void newline(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent * depth), ' ');
}

void write(std::string& out, const JsonValue& v, int indent, int depth) {
    switch (v.type) {
        case JsonType::Null: out += "null"; return;
        case JsonType::Bool: out += v.boolean ? "true" : "false"; return;
        case JsonType::Number: out += formatJsonNumber(v.number); return;
        case JsonType::String: writeText(out, v.text); return;
        case JsonType::Array:
        case JsonType::Object: break;
    }
    const bool object = v.type == JsonType::Object;
    out += object ? '{' : '[';
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i > 0) out += ',';
        newline(out, indent, depth + 1);
        if (object) {
            writeText(out, v.keys[i]);
            out += indent < 0 ? ":" : ": ";
        }
        write(out, *v.items[i], indent, depth + 1);
    }
    // An empty container skips this and prints as {} or [] on one line.
    if (!v.items.empty()) newline(out, indent, depth);
    out += object ? '}' : ']';
}

}  // namespace

// Infinity and NaN are written as null, so they read back as a null value and not as a number.
std::string formatJsonNumber(float number) {
    if (!std::isfinite(number)) return "null";  // JSON has no text for these
    char buffer[32];
    // The buffer is not null-terminated, so the end comes from the result pointer. The shortest
    // form of any float fits well within 32 characters: 3.0f gives "3" and 0.1f gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

JsonParseResult JsonNode::parse(std::string_view text) {
    TreeBuilder builder;
    JsonParseResult result;
    // The reader takes a NUL byte for the end of the text; no JSON text holds one, so the
    // text up to it is read and the byte itself is refused.
    const std::size_t nul = text.find('\0');
    // Without a NUL, the position is npos and substr keeps the whole text.
    const std::string_view upToNul = text.substr(0, nul);
    const bool ok = nlohmann::json::sax_parse(upToNul.begin(), upToNul.end(), &builder);
    if (ok && builder.root && nul == std::string_view::npos) {
        result.document = JsonAccess::bind(std::move(builder.root));
        return result;
    }
    // Reached only when the text before the NUL is a complete document. If that text is itself
    // malformed, the reader's own error is reported below instead.
    if (ok && builder.root) {
        result.error.message = "a NUL byte after the document";
        // The index is zero-based and lineAndColumn expects one-based, hence the + 1.
        lineAndColumn(text, nul + 1, result.error.line, result.error.column);
        return result;
    }
    result.error.message = builder.errorMessage_.empty() ? "not a JSON document" : builder.errorMessage_;
    lineAndColumn(text, builder.errorPosition_, result.error.line, result.error.column);
    return result;
}

std::string JsonNode::dump(int indent) const {
    std::string out;
    // An empty handle gives an empty string, unlike a null value, which prints as "null".
    if (const JsonValue* v = target()) write(out, *v, indent, 0);
    return out;
}

}  // namespace vorn
