#pragma once
// Connects the rules to the wallet and event dialogs: the store that a "not enough" question
// opens, and the dialog of a drawn random event.
namespace vorn {

class WalletDialogs {
public:
    static void install();
};

}  // namespace vorn
