#pragma once
// Layout sizes and the interfaces of the layout pass.
//
// ILayoutElement: a component that states sizes of its RectTransform for the layout groups
// above it (negative = no opinion). LayoutUtility combines, per object: a LayoutElement's
// values where set (>= 0) win; else the largest value of any other element (a layout group,
// a graphic's preferred size: text, sprite, texture); min and flexible default to 0,
// preferred to at least min.
// ILayoutSelfController: a component that sizes its own RectTransform (ContentSizeFitter);
// the layout pass calls SetLayoutHorizontal then SetLayoutVertical on it before the object
// is placed.
// LayoutElement: the component that sets those values by hand; ignoreLayout takes the
// object out of its parent's layout group.
#include "platform/engine/Component.h"

namespace Platform {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
};

class ILayoutSelfController {
public:
    virtual ~ILayoutSelfController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class LayoutElement : public Component, public ILayoutElement {
public:
    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace Platform
