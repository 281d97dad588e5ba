/*
 * Measures and places the children of row and column groups. Total folds the children's sizes into
 * the group's own for whoever lays it out, while SetLayout divides the group's current rectangle
 * among them. Both go through ChildSize, so measuring and placing follow the same control and
 * expand flags. SetLayout reads the group's rectangle first, so that must be up to date before the
 * call.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

RectTransform* LayoutGroup::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : GetTransform()->Children())
        if (auto* rt = t->GetComponent<RectTransform>(); rt && LayoutUtility::TakesPartInLayout(rt))
            out.push_back(rt);
    return out;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float w, float h) {
    // The child keeps its pivot, so the position is that of the pivot, with y negated because
    // local y runs up. At (10, 20), size 100x50 and a centred pivot, it is (60, -45). Both anchors
    // sit on one point, which makes sizeDelta the full size.
    Vector2 p = child->pivot;
    child->Set({0, 1}, {0, 1}, p, {x + w * p.x, -y - h * (1 - p.y)}, {w, h});
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform* c, RectAxis axis,
                                                 int kind) const {
    bool h = axis == RectAxis::Horizontal;
    bool control = h ? childControlWidth : childControlHeight;
    bool expand = h ? childForceExpandWidth : childForceExpandHeight;
    // Without control the current size serves as both min and preferred, so the child can neither
    // shrink nor grow; expand still gives it a flexible weight in the group's total.
    if (!control) {
        float own = h ? c->GetRect().width : c->GetRect().height;
        if (kind == 2) return expand ? 1.0f : 0.0f;
        return own;
    }
    if (kind == 0) return LayoutUtility::GetMinSize(c, axis);
    if (kind == 1) return LayoutUtility::GetPreferredSize(c, axis);
    float flex = LayoutUtility::GetFlexibleSize(c, axis);
    return expand ? std::max(flex, 1.0f) : flex;
}

float HorizontalOrVerticalLayoutGroup::Total(RectAxis axis, int kind) const {
    auto children = LayoutChildren();
    // True when the asked axis is the one the children are lined up on: there sizes add up, across
    // it the largest counts.
    bool along = (axis == RectAxis::Vertical) == vertical_;
    float pad = axis == RectAxis::Horizontal ? padding.Horizontal() : padding.Vertical();
    float total = 0;
    for (auto* c : children) {
        float v = ChildSize(c, axis, kind);
        total = along ? total + v : std::max(total, v);
    }
    // Flexible sizes are weights, not lengths, so gaps and padding are left out.
    if (kind == 2) return total;
    if (along && children.size() > 1) total += spacing * (children.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = GetRectTransform();
    if (!self) return;
    auto children = LayoutChildren();
    Rect r = self->GetRect();
    float innerW = r.width - padding.Horizontal();
    float innerH = r.height - padding.Vertical();
    RectAxis alongAxis = vertical_ ? RectAxis::Vertical : RectAxis::Horizontal;
    RectAxis acrossAxis = vertical_ ? RectAxis::Horizontal : RectAxis::Vertical;
    float innerAlong = vertical_ ? innerH : innerW;
    float innerAcross = vertical_ ? innerW : innerH;

    std::vector<float> sizes(children.size());
    float sumPref = 0, sumMin = 0, sumFlex = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        sizes[i] = ChildSize(children[i], alongAxis, 1);
        sumPref += sizes[i];
        sumMin += ChildSize(children[i], alongAxis, 0);
        sumFlex += ChildSize(children[i], alongAxis, 2);
    }
    float gaps = children.size() > 1 ? spacing * (children.size() - 1) : 0;
    float free = innerAlong - gaps - sumPref;
    bool control = vertical_ ? childControlHeight : childControlWidth;
    // Free space is shared by flexible weight: 140 free with weights 1 and 3 adds 35 and 105. The
    // sumFlex test also prevents a division by zero.
    if (control && free > 0 && sumFlex > 0) {
        for (std::size_t i = 0; i < children.size(); ++i)
            sizes[i] += free * ChildSize(children[i], alongAxis, 2) / sumFlex;
    } else if (control && free < 0 && sumPref > sumMin) {
        // Shrink from preferred toward min, each child by its share of the slack.
        float t = std::clamp((innerAlong - gaps - sumMin) / (sumPref - sumMin), 0.0f, 1.0f);
        for (std::size_t i = 0; i < children.size(); ++i) {
            float mn = ChildSize(children[i], alongAxis, 0);
            sizes[i] = mn + (sizes[i] - mn) * t;
        }
    }
    float used = gaps;
    for (float s : sizes) used += s;
    float alignAlong = vertical_ ? AnchorYFromTop(childAlignment) : AnchorX(childAlignment);
    float alignAcross = vertical_ ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    // When the children overflow, the block starts at the leading edge whatever the alignment.
    float pos = std::max(0.0f, innerAlong - used) * alignAlong;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float across;
        if (controlAcross) {
            float flex = LayoutUtility::GetFlexibleSize(c, acrossAxis);
            across = expandAcross || flex > 0
                         ? innerAcross
                         : std::min(innerAcross, LayoutUtility::GetPreferredSize(c, acrossAxis));
            // Applied last, so the minimum wins even over the inner size.
            across = std::max(across, LayoutUtility::GetMinSize(c, acrossAxis));
        } else {
            // Read before PlaceChild replaces the anchors: a child that was stretched keeps its
            // present size from then on.
            across = vertical_ ? c->GetRect().width : c->GetRect().height;
        }
        float offAcross = (innerAcross - across) * alignAcross;
        if (vertical_)
            PlaceChild(c, padding.left + offAcross, padding.top + pos, across, sizes[i]);
        else
            PlaceChild(c, padding.left + pos, padding.top + offAcross, sizes[i], across);
        pos += sizes[i] + spacing;
    }
}

}  // namespace Platform
