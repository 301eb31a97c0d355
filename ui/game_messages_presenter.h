#pragma once
// Makes the rules' messages and questions (GameMessages) appear as message dialogs.
namespace vorn {

class GameMessagesPresenter {
public:
    static void install();
};

}  // namespace vorn
