/*
 * Builds a document from the parser's events while bounding its depth. readJson runs the parser
 * with a Builder, whose handlers pass each value to place, which hangs it on the innermost open
 * container. Arrays and objects also go on a stack until their end event. A handler that returns
 * false stops the parse, and the flags left in the Builder tell readJson why.
 */
#include "server/bounded_json.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn::server {

namespace {

// The library's own builder looks up every new member in the members before it, which is
// quadratic in an object's size; this one keeps an index per open object.
class Builder final : public nlohmann::json_sax<Document> {
public:
    Builder(std::size_t maxDepth, NulInTexts nul) : maxDepth_(maxDepth), nul_(nul) {}

    bool null() override { return put(Document(nullptr)); }
    bool boolean(bool value) override { return put(Document(value)); }
    bool number_integer(number_integer_t value) override { return put(Document(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Document(value)); }
    bool number_float(number_float_t value, const string_t&) override {
        return put(Document(value));
    }
    bool string(string_t& value) override {
        if (refused(value)) return false;
        return put(Document(std::move(value)));
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Document::object()); }
    bool key(string_t& name) override {
        if (refused(name)) return false;
        // The name waits here for its value's event; place uses it before a nested object's first
        // key can overwrite it.
        key_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Document::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool heldNul() const { return heldNul_; }
    Document& root() { return root_; }

private:
    using Members = Document::object_t::Container;
    static constexpr std::size_t kIndexFrom = 16;  // below this a scan is cheaper

    // The index maps a member name to its position, not its address, because the member list moves
    // its elements as it grows. It stays empty while the object is small.
    struct Open {
        Document* value;
        std::unordered_map<std::string, std::size_t> index;
    };

    // The depth is tested before the push: with maxDepth 2, "[[" is accepted and a third "[" finds
    // two open containers and is refused.
    bool open(Document container) {
        if (stack_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        // The stack must point at the container's place inside the tree, so it is placed first and
        // pushed afterwards.
        Document* slot = place(std::move(container));
        stack_.push_back(Open{slot, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    bool put(Document value) {
        place(std::move(value));
        return true;
    }

    // Only the innermost open container grows, so the pointers held for the outer ones stay
    // valid.
    Document* place(Document value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Open& top = stack_.back();
        if (top.value->is_array()) {
            auto& items = top.value->get_ref<Document::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        Members& members = top.value->get_ref<Document::object_t&>();
        // A repeated name overwrites in place: {"a":1,"b":2,"a":3} becomes a=3, b=2. The replaced
        // value was already closed, so no stack entry points into it.
        if (std::size_t* at = find(top, members)) {
            members[*at].second = std::move(value);
            return &members[*at].second;
        }
        members.emplace_back(key_, std::move(value));
        // The sixteenth member puts all sixteen into the index at once; from then on each new
        // member adds only itself.
        if (!top.index.empty() || members.size() >= kIndexFrom) {
            if (top.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
            else
                top.index.emplace(members.back().first, members.size() - 1);
        }
        return &members.back().second;
    }

    // Returns the position of the member named key_, or null. After a scan the result points at
    // found_, so it holds only until the next call.
    std::size_t* find(Open& top, const Members& members) {
        if (!top.index.empty()) {
            auto it = top.index.find(key_);
            return it == top.index.end() ? nullptr : &it->second;
        }
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].first == key_) {
                found_ = i;
                return &found_;
            }
        return nullptr;
    }

    bool refused(const string_t& text) {
        if (nul_ == NulInTexts::Refuse && text.find('\0') != string_t::npos) heldNul_ = true;
        return heldNul_;
    }

    std::size_t maxDepth_;
    NulInTexts nul_;
    bool tooDeep_ = false;
    bool heldNul_ = false;
    Document root_;
    std::vector<Open> stack_;
    std::string key_;
    std::size_t found_ = 0;
};

}  // namespace

JsonReadResult readJson(std::string_view text, std::size_t maxDepth, Document& out,
                        NulInTexts nul) {
    // The library's reader takes a NUL byte for the end of the text; no JSON text holds one.
    if (text.find('\0') != std::string_view::npos) return JsonReadResult::Invalid;
    Builder builder(maxDepth, nul);
    bool ok = Document::sax_parse(text.begin(), text.end(), &builder);
    // The flags come before ok, because a parse stopped by a handler also returns false and would
    // be reported as Invalid.
    if (builder.tooDeep()) return JsonReadResult::TooDeep;
    if (builder.heldNul()) return JsonReadResult::HoldsNul;
    if (!ok) return JsonReadResult::Invalid;
    // Only a complete read touches out; on any other result the caller's document is unchanged.
    out = std::move(builder.root());
    return JsonReadResult::Ok;
}

}  // namespace vorn::server
