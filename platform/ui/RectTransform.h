#pragma once
// RectTransform: the rectangle of a UI object, placed inside its parent's rectangle.
//
// A RectTransform sits beside the object's Transform (which still holds rotation and scale)
// and writes the Transform's local x and y: the pivot's place in the parent. Values, in the
// parent's units (canvas units; y up):
//   anchorMin/anchorMax  normalised corners in the parent rectangle that the edges follow;
//   pivot                normalised point of this rectangle that is placed and rotated about;
//   anchoredPosition     the pivot's offset from the anchor reference point (the anchors
//                        lerped by the pivot);
//   sizeDelta            size minus the distance between the anchors.
// With equal anchors sizeDelta is the size; with stretched anchors it is what is added to
// the parent's span. offsetMin/offsetMax are the lower-left and upper-right edge offsets from
// their anchors. Without a parent RectTransform the parent rectangle is empty (a canvas
// root sets its own size). Setters write the Transform at once; a parent resized later moves
// its children at the next layout pass (UiSystem, before raycasts and drawing).
//
// GetRect() is in this object's local space (origin at the pivot); GetWorldCorners gives the
// corners through the Transform chain (bottom-left, top-left, top-right, bottom-right).
// Main thread only.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiTypes.h"

namespace Platform {

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets anchors, position and size in one go (one Transform write).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);
    // Fills the parent: anchors 0..1, zero offsets.
    void Stretch();

    // Local rectangle (origin at the pivot).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Makes the size along an axis `size` with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The parent RectTransform, or null.
    RectTransform* ParentRect() const;
    // Writes the pivot's place in the parent rectangle to the Transform.
    void ApplyPosition();

    // Registered fields.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

protected:
    void Awake() override { ApplyPosition(); }
};

}  // namespace Platform
