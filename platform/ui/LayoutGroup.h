#pragma once
// LayoutGroup: places the children of its object (those that take part in layout: active,
// with a RectTransform, not ignoreLayout) inside its rectangle minus padding. The layout
// pass calls SetLayout() after the group's own rectangle is placed; it sets each child's
// anchors to the top-left corner and its position and size. The group is also a layout
// element: its min/preferred/flexible sizes come from its children, so a ContentSizeFitter
// or a parent group can size it.
//
// HorizontalOrVerticalLayoutGroup (HorizontalLayoutGroup, VerticalLayoutGroup): children in
// a row or a column, `spacing` apart. Along the axis, with childControlWidth/Height the
// group gives each child its preferred size, grows children by their flexible sizes into
// free space (childForceExpand counts each child as flexible) and shrinks them toward their
// min sizes when space is short; without control a child keeps its own size. Across the
// axis a controlled child takes the full inner size when it expands, else its preferred
// size. childAlignment places the whole block when it does not fill the space.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTypes.h"

namespace Platform {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement {
public:
    virtual void SetLayout() = 0;
    RectTransform* GetRectTransform() const;
    // The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    // Places a child with its top-left corner at (x, y) from the group's top-left corner
    // (y down) and the given size.
    static void PlaceChild(RectTransform* child, float x, float y, float width, float height);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    bool IsVertical() const { return vertical_; }

    void SetLayout() override;
    float MinWidth() const override { return Total(RectAxis::Horizontal, 0); }
    float PreferredWidth() const override { return Total(RectAxis::Horizontal, 1); }
    float FlexibleWidth() const override { return Total(RectAxis::Horizontal, 2); }
    float MinHeight() const override { return Total(RectAxis::Vertical, 0); }
    float PreferredHeight() const override { return Total(RectAxis::Vertical, 1); }
    float FlexibleHeight() const override { return Total(RectAxis::Vertical, 2); }

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

private:
    // kind 0 min, 1 preferred, 2 flexible, for the group along an axis.
    float Total(RectAxis axis, int kind) const;
    float ChildSize(const RectTransform* child, RectAxis axis, int kind) const;
    bool vertical_;
};

}  // namespace Platform
