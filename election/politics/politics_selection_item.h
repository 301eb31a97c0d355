#pragma once
// One choice of the political choices dialog (an ideology icon, a country or a party), dragged
// from the pool into one of the three slots and back.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorn {

class PoliticsDialog;

class PoliticsSelectionItem : public engine::Component,
                              public engine::BeginDragHandler,
                              public engine::DragHandler,
                              public engine::EndDragHandler {
public:
    static constexpr float kSize = 150.0f;

    engine::Handle<PoliticsDialog> owner;
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Image> frameImage;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Text> label;
    int index_ = 0;
    std::string indexStr;
    bool isPlaced = false;

    // Made in `parent` (the pool), named "item_<index>".
    static PoliticsSelectionItem* create(engine::GameObject& parent, int index);
    void initIdeology(PoliticsDialog* _owner, int _index);
    void initCountry(PoliticsDialog* _owner, int _index, const std::string& _indexStr);
    void initParty(PoliticsDialog* _owner, int _index, const std::string& _indexStr);

    // Into slot `placeId`, centred.
    void place(int placeId);
    // Into the pool, at its place among the others by `index_`.
    void backToSelection();
    // Whether its tree catches pointer hits (off for the dragged item and, during a drag, the placed ones).
    void setCatchesHits(bool catches);

    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
    void onEndDrag(engine::PointerEventData& event) override;

private:
    void showPicture(const std::string& picture, const std::string& caption);
    bool dragging_ = false;
};

}  // namespace vorn
