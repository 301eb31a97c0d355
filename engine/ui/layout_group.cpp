/*
 * Measures the children of a group and writes sizes and positions into their rect transforms. In a
 * row or column, arrange collects the children, sizes them through childSize, then moves a cursor
 * along the main axis and hands each top-left corner to setChild; the grid skips measuring and
 * uses its fixed cell. Measuring recurses, because preferredSizeOf asks a nested enabled group for
 * its own preferredSize. Nothing is cached here, so each pass reads the children afresh. The
 * written values move an object at its next RectTransform::applyLayout.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// Later sources override earlier ones: the own size, then a group, then a text, then a
// LayoutElement. The element wins per axis, so width 50 with height -1 over a text gives 50 wide
// and the text's own height, measured at the rectangle's present width rather than at 50.
Vector2 LayoutGroup::preferredSizeOf(const GameObject& child) {
    Vector2 size{};
    auto* rt = child.getComponent<RectTransform>();
    if (rt) size = rt->sizeDelta();
    if (auto* group = child.getComponent<LayoutGroup>(); group && group->enabled()) size = group->preferredSize();
    if (auto* text = child.getComponent<Text>(); text && text->enabled()) {
        size = {text->preferredWidth(), text->preferredHeight(rt ? rt->rect().width : -1.0f)};
    }
    if (auto* element = child.getComponent<LayoutElement>(); element && element->enabled()) {
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

// Keeps child order, which becomes the placing order. A disabled LayoutElement cannot exclude its
// object, and children without a RectTransform take no slot and no spacing.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* element = child->getComponent<LayoutElement>();
        if (element && element->enabled() && element->ignoreLayout) continue;
        if (auto* rt = child->getComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// An axis the group does not control falls back to the child's sizeDelta, overriding what was
// measured.
Vector2 LayoutGroup::childSize(const GameObject& child, const Rect& rect) const {
    Vector2 size = preferredSizeOf(child);
    if (auto* rt = child.getComponent<RectTransform>(); rt && !controlChildWidth) size.x = rt->sizeDelta().x;
    if (auto* rt = child.getComponent<RectTransform>(); rt && !controlChildHeight) size.y = rt->sizeDelta().y;
    const float innerW = rect.width - padding.left - padding.right;
    const float innerH = rect.height - padding.top - padding.bottom;
    // Stretching works across the main axis: a column can widen its children and a row can
    // heighten them. Setting the expand flag of the main axis changes nothing here.
    if (controlChildWidth && expandWidth && dynamic_cast<const VerticalLayoutGroup*>(this)) size.x = innerW;
    if (controlChildHeight && expandHeight && dynamic_cast<const HorizontalLayoutGroup*>(this)) size.y = innerH;
    return size;
}

// Both anchors go to the parent's top-left corner, so sizeDelta is the full size and the position
// is the pivot's distance from that corner. With a parent spanning x -100 to 100 and y -50 to 50,
// a 40 by 20 child at top left (-90, 40) with a centred pivot gets (30, -20).
void LayoutGroup::setChild(RectTransform& child, const Rect& parent, Vector2 topLeft, Vector2 size) {
    const Vector2 pivot = child.pivot();
    child.setAnchors({0, 1}, {0, 1});
    child.setSizeDelta(size);
    child.setAnchoredPosition({topLeft.x - parent.x + pivot.x * size.x, topLeft.y - parent.yMax() - (1 - pivot.y) * size.y});
}

void HorizontalLayoutGroup::arrange(const Rect& rect) {
    const auto children = layoutChildren();
    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* c : children) {
        sizes.push_back(childSize(c->gameObject(), rect));
        total += sizes.back().x;
    }
    // The empty check matters because size() is unsigned: 0 - 1 would wrap to a huge gap count.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    const float innerW = rect.width - padding.left - padding.right;
    const float innerH = rect.height - padding.top - padding.bottom;
    // Alignment shares out the leftover room: 300 inside, two children of 100 and spacing 20 leave
    // 80, so 0.5 starts the row 40 in. If the children need more than there is, the leftover is
    // negative and the row overflows, at the right for alignment 0.
    float x = rect.x + padding.left + (innerW - total) * childAlignment.x;
    for (size_t i = 0; i < children.size(); ++i) {
        // y points up, so alignment 1 means no drop from the top edge and 0 drops by all the spare
        // height.
        const float top = rect.yMax() - padding.top - (innerH - sizes[i].y) * (1 - childAlignment.y);
        setChild(*children[i], rect, {x, top}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

Vector2 HorizontalLayoutGroup::preferredSize() const {
    float w = 0, h = 0;
    const auto children = layoutChildren();
    for (auto* c : children) {
        const Vector2 s = preferredSizeOf(c->gameObject());
        w += s.x;
        h = std::max(h, s.y);
    }
    if (!children.empty()) w += spacing * static_cast<float>(children.size() - 1);
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void VerticalLayoutGroup::arrange(const Rect& rect) {
    const auto children = layoutChildren();
    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* c : children) {
        sizes.push_back(childSize(c->gameObject(), rect));
        total += sizes.back().y;
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    const float innerW = rect.width - padding.left - padding.right;
    const float innerH = rect.height - padding.top - padding.bottom;
    // The column starts at its top and the cursor decreases, as y points up; alignment 0 puts all
    // spare height above the first child.
    float top = rect.yMax() - padding.top - (innerH - total) * (1 - childAlignment.y);
    for (size_t i = 0; i < children.size(); ++i) {
        const float x = rect.x + padding.left + (innerW - sizes[i].x) * childAlignment.x;
        setChild(*children[i], rect, {x, top}, sizes[i]);
        top -= sizes[i].y + spacing;
    }
}

Vector2 VerticalLayoutGroup::preferredSize() const {
    float w = 0, h = 0;
    const auto children = layoutChildren();
    for (auto* c : children) {
        const Vector2 s = preferredSizeOf(c->gameObject());
        h += s.y;
        w = std::max(w, s.x);
    }
    if (!children.empty()) h += spacing * static_cast<float>(children.size() - 1);
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

int GridLayoutGroup::columnCount(float width) const {
    if (columns > 0) return columns;
    const float inner = width - padding.left - padding.right;
    // n cells need only n - 1 gaps, hence the extra gap added to the width: 320 inside with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3 columns. At least 1 is returned, since arrange
    // divides by the count.
    return std::max(1, static_cast<int>(std::floor((inner + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
}

void GridLayoutGroup::arrange(const Rect& rect) {
    const auto children = layoutChildren();
    const int cols = columnCount(rect.width);
    for (size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        const Vector2 topLeft{rect.x + padding.left + col * (cellSize.x + gridSpacing.x),
                              rect.yMax() - padding.top - row * (cellSize.y + gridSpacing.y)};
        setChild(*children[i], rect, topLeft, cellSize);
    }
}

Vector2 GridLayoutGroup::preferredSize() const {
    const auto n = static_cast<int>(layoutChildren().size());
    // With no fixed column count the children are measured as a single row; the 1 avoids dividing
    // by zero below when there are none.
    const int cols = columns > 0 ? columns : std::max(1, n);
    // Rounds up, so a part-filled row counts: 5 children in 2 columns need 3 rows.
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * gridSpacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
}

// Writes sizeDelta, which equals the real size only on an axis where the anchors meet.
void ContentSizeFitter::fit() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const Vector2 preferred = LayoutGroup::preferredSizeOf(gameObject());
    Vector2 size = rt->sizeDelta();
    if (fitWidth) size.x = preferred.x;
    if (fitHeight) size.y = preferred.y;
    rt->setSizeDelta(size);
}

}  // namespace engine
