#pragma once
// The templates of the action dialogs, built in code: "Dialogs/EventDialog" and
// "Dialogs/EventFinishDialog".
namespace vorn {

class EventTemplates {
public:
    static void ensureRegistered();
};

}  // namespace vorn
