#pragma once
// An information text that fades in and closes at the next press of the primary pointer
// anywhere on the screen. It neither pauses the game nor calls anyone back.
#include <string_view>

#include "base/json_node.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class InfoDialog : public engine::Component {
public:
    // Shows the translation of the node's "info" text; a node without "info" shows nothing.
    static InfoDialog* show(const JsonNode& _json);
    static InfoDialog* show(std::string_view _message, const LangArgs& args = {});
    // A key written in the code is a key, not a content node.
    static InfoDialog* show(const char* _message, const LangArgs& args = {}) {
        return show(std::string_view(_message), args);
    }

    engine::Handle<engine::CanvasGroup> group;
    engine::Handle<engine::RectTransform> insideBgr;
    engine::Handle<engine::Text> messageText;

    bool isClosing() const { return closing_; }

protected:
    void update() override;
    void onCloned(const engine::CloneMap& map) override;

private:
    static InfoDialog* open(const std::string& text);
    void close();
    bool closing_ = false;
};

}  // namespace vorn
