#pragma once
// The start of an action once its button's limit and price were checked: the event dialog
// with the action's question, then what each answer does — what is charged and counted, which
// scene Join loads, when the day passes — and the delegated and test-mode outcomes.
//
//   EventStart::ask(CampaignEvent::Road, gotoCityEntry["price"].i());   // the map's "gotoCity"
//   EventStart::ask(CampaignEvent::Tv);                                  // the headquarters
#include "campaign/events/event_contract.h"

namespace vorn {

class EventStart {
public:
    // `price` is the road's "mapMenu" price; the rally and the penalty read theirs from the
    // map document's "miniGames", the debate and the law cost nothing.
    static void ask(CampaignEvent event, int price = 0);
    // What the event dialog's answer (`result`, `success`) does; `ask` hands it over.
    static void answer(CampaignEvent event, int price, bool result, float success);
};

}  // namespace vorn
