#pragma once
// The dialog templates, built in code and registered as resources: "Dialogs/MessageDialog",
// "Dialogs/InfoDialog", "Dialogs/BuyDialog", "Dialogs/ActivityIndicator".
namespace vorn {

class DialogTemplates {
public:
    // Registers (again) every template.
    static void registerAll();
    // Registers them when the resources do not hold them yet (after a Resources::clear too).
    static void ensureRegistered();
};

}  // namespace vorn
