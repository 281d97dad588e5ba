/*
 * Derives a rectangle from anchors, pivot, anchoredPosition and sizeDelta, and writes the
 * resulting position to the Transform. GetRect computes the size on each call by walking up the
 * parent rectangles, so a parent's resize shows at once. The Transform's position is stored,
 * though, and follows only when ApplyPosition runs, which is why each setter ends with it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {
namespace {
Rect ParentRectOf(const RectTransform& rt) {
    RectTransform* p = rt.ParentRect();
    return p ? p->GetRect() : Rect();
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    Transform* t = GetTransform();
    Transform* parent = t ? t->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
    Vector2 parentSize = ParentRectOf(*this).Size();
    // The anchors' span of the parent plus sizeDelta: a parent 400 wide, anchors 0 to 1 and
    // sizeDelta -20 give 380. The origin is the pivot, so a centred pivot puts the left edge at
    // -190.
    Vector2 size = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

void RectTransform::ApplyPosition() {
    Transform* t = GetTransform();
    if (!t) return;
    Rect parent = ParentRectOf(*this);
    Vector2 ps = parent.Size();
    // The reference point lies between the anchors at the pivot's fraction. In a parent with x
    // from -200 to 200, anchors 0.25 and 0.75 and pivot 0.5 give 0, and an anchoredPosition of 30
    // puts the Transform at 30.
    Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    Vector2 ref = parent.Position() + Vector2::Scale(ps, anchor);
    Vector3 local = t->LocalPosition();
    Vector2 p = ref + anchoredPosition;
    if (local.x != p.x || local.y != p.y) t->SetLocalPosition(Vector3(p.x, p.y, local.z));
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin = v;
    ApplyPosition();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax = v;
    ApplyPosition();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot = v;
    ApplyPosition();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition = v;
    ApplyPosition();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta = v;
    ApplyPosition();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta *
// (1 - pivot).
Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves OffsetMax alone. With sizeDelta 100, pivot 0.5 and
    // position 0, changing the minimum from -50 to -30 gives size 80 and position 10, so the
    // maximum stays 50.
    Vector2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2::One() - pivot);
    ApplyPosition();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
    ApplyPosition();
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 p, Vector2 pos, Vector2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = p;
    anchoredPosition = pos;
    sizeDelta = size;
    ApplyPosition();
}

void RectTransform::Stretch() {
    Set({0, 0}, {1, 1}, pivot, {0, 0}, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = ParentRectOf(*this).Size();
    // sizeDelta holds only the difference from the anchored span: 300 wanted across a span of 400
    // stores -100.
    float span = i == 0 ? parentSize.x * (anchorMax.x - anchorMin.x)
                        : parentSize.y * (anchorMax.y - anchorMin.y);
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
    ApplyPosition();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    // The matrix comes from the Transform, so the corners reflect the last applied position. They
    // run from the lower left through the upper left and upper right to the lower right.
    Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    return {m.MultiplyPoint(Vector3(r.XMin(), r.YMin(), 0)),
            m.MultiplyPoint(Vector3(r.XMin(), r.YMax(), 0)),
            m.MultiplyPoint(Vector3(r.XMax(), r.YMax(), 0)),
            m.MultiplyPoint(Vector3(r.XMax(), r.YMin(), 0))};
}

}  // namespace Platform
