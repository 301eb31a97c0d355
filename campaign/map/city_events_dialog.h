#pragma once
// The chooser of a city event (rally or penalty shoot-out) with each one's price. Tapping an
// entry highlights it and shows OK; the callback gets the chosen "cityEventsDialog" entry,
// or null when cancelled, once, after the closing animation.
#include "base/json_node.h"
#include "campaign/city_choice_dialog.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace vorn {

class CityEventsDialog;

class CityEventDialogItem : public CityChoiceItem {
public:
    engine::Handle<engine::Image> icon;

    static CityEventDialogItem* create(engine::GameObject& parent);
    void init(CityEventsDialog* dialog, const JsonNode& entry);
};

class CityEventsDialog : public CityChoiceDialog {
public:
    static CityEventsDialog* show(ResultAction resultAction);

private:
    static void build(engine::GameObject& root);
};

}  // namespace vorn
