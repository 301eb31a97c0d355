#pragma once
// The party's political line chosen in three pages by drag and drop: three ideologies, three
// friendly countries and up to three allied parties. The dialog fills a pending copy of the
// game's "politics"; only `commit` (the party board, when won) makes it the game's own.
//
//   PoliticsDialog::show([](bool finished) { if (finished) startBoard(); else leave(); });
//   ...
//   if (won) PoliticsDialog::commit();
#include <functional>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorn {

class PoliticsSelectionItem;

class PoliticsDialog : public engine::Component {
public:
    using ResultAction = std::function<void(bool _result)>;
    static constexpr int kSlots = 3;

    // The pending copy of "politics"; does not exist while nothing is pending.
    static inline JsonNode uncommittedPolitics;

    // Opens on the ideology page; `action` runs once after the dialog closed: true when all
    // pages were finished, false when cancelled.
    static PoliticsDialog* show(ResultAction action);
    // The pending copy becomes the game's politics (when there is one) and is dropped.
    static void commit();

    void onDrop(int id);
    void onNextClick();
    void onPreviousClick();
    void checkAllDone();

    ResultAction resultAction;
    engine::Handle<engine::Button> previousButton;
    engine::Handle<engine::Button> nextButton;
    engine::Handle<engine::RectTransform> frame;
    engine::Handle<engine::GameObject> selectionRoot;
    engine::Handle<engine::GameObject> dragArea;
    std::vector<engine::Handle<engine::RectTransform>> selectedItems;
    engine::Handle<PoliticsSelectionItem> dragingItem;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Image> partyLogo;
    std::string activePage = "ideology";
    bool resultState = false;

    // The item being dragged, as its drag callbacks report it.
    void beginDrag(PoliticsSelectionItem& item);
    void endDrag(PoliticsSelectionItem& item);
    // The item in slot `id`, or none.
    PoliticsSelectionItem* placedIn(int id) const;
    bool isClosing() const { return closing_; }

private:
    void showIdeologyPage();
    void showCountriesPage();
    void showPartiesPage();
    void clearPage();
    void setButtons(const char* previousKey, const char* nextKey);
    void setPlacedCatchHits(bool catches);
    void close(bool result);
    bool closing_ = false;
};

}  // namespace vorn
