#include "ui/game_messages_presenter.h"

#include "state/game_messages.h"
#include "ui/message_dialog.h"

namespace vorn {

void GameMessagesPresenter::install() {
    GameMessages::Presenter presenter;
    presenter.show = [](const std::string& key, const std::vector<std::string>& args, const std::string& title,
                        bool /*partyLogo: the logo picture arrives with the party images*/) {
        LangArgs values(args.begin(), args.end());
        MessageDialog* dialog = MessageDialog::show(key, values);
        if (dialog && !title.empty()) dialog->setTitle(title);
    };
    presenter.ask = [](const std::string& key, GameMessages::Answer answer) { MessageDialog::ask(key, std::move(answer)); };
    GameMessages::setPresenter(std::move(presenter));
}

}  // namespace vorn
