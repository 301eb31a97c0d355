#pragma once
// Layout groups place the active children of their object in a row, a column or a grid,
// inside the padding, with spacing between them. Children are placed by their top-left
// corner; their sizes come from a LayoutElement, a Text's preferred size, or their own size.
// With `controlChildWidth`/`Height` the group also sets the children's size (stretching
// across the other axis when `expand` is set). A ContentSizeFitter sizes its object to the
// group's preferred size (a scroll view's content).
#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    LayoutElement() = default;
    LayoutElement(float width, float height) : preferredWidth(width), preferredHeight(height) {}
    LayoutElement(const LayoutElement&) = default;
    float preferredWidth = -1;  // < 0: not set
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    Padding padding;
    float spacing = 0.0f;
    // Where the children sit when they need less room than the group has.
    Vector2 childAlignment{0.0f, 1.0f};  // (0,1) top left ... (0.5,0.5) middle
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;

    // Places the children inside `rect` (this object's local rectangle).
    virtual void arrange(const Rect& rect) = 0;
    virtual Vector2 preferredSize() const = 0;

    static Vector2 preferredSizeOf(const GameObject& child);

protected:
    std::vector<RectTransform*> layoutChildren() const;
    static void setChild(RectTransform& child, const Rect& parent, Vector2 topLeft, Vector2 size);
    Vector2 childSize(const GameObject& child, const Rect& rect) const;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void arrange(const Rect& rect) override;
    Vector2 preferredSize() const override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void arrange(const Rect& rect) override;
    Vector2 preferredSize() const override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 gridSpacing{0, 0};
    int columns = 0;  // 0: as many as fit the width
    void arrange(const Rect& rect) override;
    Vector2 preferredSize() const override;

private:
    int columnCount(float width) const;
};

class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;
    bool fitWidth = false;
    bool fitHeight = true;
    // Sets the object's size to its group's (or text's) preferred size on the fitted axes.
    void fit();
};

}  // namespace engine
