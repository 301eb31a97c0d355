#pragma once
// Makes the messages, questions and busy indicator of GameMessages appear as message
// dialogs and the activity indicator.
namespace vorn {

class GameMessagesPresenter {
public:
    static void install();
};

}  // namespace vorn
