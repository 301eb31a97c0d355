/*
 * Builds one set of three callbacks, for a message, a yes-or-no style question and the busy
 * indicator, and hands it to GameMessages, whose requests from then on reach the dialog classes.
 */
#include "ui/game_messages_presenter.h"

#include "state/current_game.h"
#include "state/game_messages.h"
#include "ui/activity_indicator.h"
#include "ui/message_dialog.h"

namespace vorn {

void GameMessagesPresenter::install() {
    GameMessages::Presenter presenter;
    presenter.show = [](const std::string& key, const std::vector<std::string>& args, const std::string& title,
                        bool partyLogo, GameMessages::Closed onClose) {
        LangArgs values(args.begin(), args.end());
        MessageDialog* dialog = MessageDialog::show(key, std::move(onClose), values);
        // An empty title leaves the heading as `show` made it, and the logo needs both the flag
        // and a logo in the running game.
        if (dialog && !title.empty()) dialog->setTitle(title);
        if (dialog && partyLogo && CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
    };
    presenter.ask = [](const std::string& key, GameMessages::Answer answer) { MessageDialog::ask(key, std::move(answer)); };
    presenter.busy = [](bool shown) {
        if (shown) {
            ActivityIndicator::show(0.0f);
        } else {
            ActivityIndicator::hide();
        }
    };
    GameMessages::setPresenter(std::move(presenter));
}

}  // namespace vorn
