#pragma once
// The start of an action once its button's limit and price were checked: the event dialog
// with the action's question, then what each answer does — what is charged and counted, which
// scene Join loads, when the day passes — and the delegated and test-mode outcomes.
//
//   EventStart::ask(CampaignEvent::Road, gotoCityEntry);   // the map's "gotoCity" entry and its price
//   EventStart::ask(CampaignEvent::Tv);                    // the headquarters
#include "base/json_node.h"
#include "campaign/events/event_contract.h"

namespace vorn {

class EventStart {
public:
    // `priced` holds the road's price (the "mapMenu" entry); the rally and the penalty are
    // priced by the map document's "miniGames", the debate and the law cost nothing.
    static void ask(CampaignEvent event, const JsonNode& priced = JsonNode());
    // What the event dialog's answer (`result`, `success`) does; `ask` hands it over.
    static void answer(CampaignEvent event, const JsonNode& priced, bool result, float success);
    // The node that prices the event.
    static JsonNode priceOf(CampaignEvent event, const JsonNode& priced);
};

}  // namespace vorn
