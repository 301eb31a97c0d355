#pragma once
// Asks for a friend's invitation code and loads that game. A code that is not a number, an
// invitation the backend does not know and a game that does not read each get a message;
// the running game stays as it was until a good game has arrived.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "base/json_node.h"
#include "engine/ui/input_field.h"
#include "ui/dialog_support.h"

namespace vorn {

class InvitationDialog : public engine::Component {
public:
    // `loaded` runs once the invited game is the running one.
    static InvitationDialog* show(std::function<void()> loaded);

    void onOkClick();
    void onCancelClick();

    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::InputField> codeInput;
    std::function<void()> loadedAction;

private:
    void close();
    void answer(const JsonNode& reply);
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace vorn
