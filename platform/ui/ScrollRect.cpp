/*
 * Moves the content for drags, coasting, spring-back and normalised positions. Limits rest on the
 * overshoot, the correction that brings the content back to its bound: ScrollBy applies it in full
 * or softened, and LateUpdate closes it over time. The resulting moves go through
 * SetContentPosition, which raises onValueChanged. LateUpdate stays out while dragging_ is set;
 * the velocity gathered in OnDrag takes over once OnEndDrag clears the flag.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace Platform {
namespace {
// How far past its bound the content goes for a pull of `overStretching` (rubber band).
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however long the pull: in a view of 100, a pull of 100 gives
    // about 35 and one of 1000 about 85.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::CanvasScale() const {
    Canvas* c = GetComponentInParent<Canvas>();
    return c ? c->ScaleFactor() : 1.0f;
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return false;
    viewRect = v->GetRect();
    Rect local = c->GetRect();
    // The content's rectangle in the viewport's space (content usually sits right under it).
    Matrix4x4 m = v->GetTransform()->WorldToLocalMatrix() * c->GetTransform()->LocalToWorldMatrix();
    Vector3 a = m.MultiplyPoint(Vector3(local.XMin(), local.YMin(), 0));
    Vector3 b = m.MultiplyPoint(Vector3(local.XMax(), local.YMax(), 0));
    // Sorted again because a negative scale or a half turn swaps the two corners.
    contentRect = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                               std::max(a.y, b.y));
    return true;
}

Vector2 ScrollRect::Overshoot() const {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return {};
    auto axis = [](float cMin, float cMax, float vMin, float vMax, bool top) {
        float cSize = cMax - cMin, vSize = vMax - vMin;
        if (cSize <= vSize) {
            // Smaller content rests at its start edge (top, or left).
            return top ? vMax - cMax : vMin - cMin;
        }
        // The result is what to add to the position: a view of 0..100 with content at 20..320
        // gives -20.
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    Vector2 o;
    if (horizontal) o.x = axis(cr.XMin(), cr.XMax(), vr.XMin(), vr.XMax(), false);
    if (vertical) o.y = axis(cr.YMin(), cr.YMax(), vr.YMin(), vr.YMax(), true);
    return o;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content.Get();
    // LateUpdate comes here with an unchanged position while the content rests; returning early
    // keeps the event quiet then.
    if (!c || c->anchoredPosition == anchored) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(NormalizedPosition());
}

// Overshoot reads the live transforms, so the content is moved for the measurement and put back,
// without raising the event. The content must be set; callers check it.
Vector2 ScrollRect::OvershootAt(Vector2 anchored) {
    RectTransform* c = content.Get();
    Vector2 keep = c->anchoredPosition;
    c->SetAnchoredPosition(anchored);
    Vector2 over = Overshoot();
    c->SetAnchoredPosition(keep);
    return over;
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 pos = c->anchoredPosition + delta;
    if (movementType != MovementType::Unrestricted) {
        Vector2 over = OvershootAt(pos);
        if (movementType == MovementType::Clamped) {
            pos += over;
        } else {
            Rect cr, vr;
            Bounds(cr, vr);
            // pos + over is the bound, and taking off RubberDelta goes past it again by less: 20
            // too far in a view of 100 ends about 9.9 past.
            if (over.x != 0) pos.x = pos.x + over.x - RubberDelta(over.x, vr.width);
            if (over.y != 0) pos.y = pos.y + over.y - RubberDelta(over.y, vr.height);
        }
    }
    SetContentPosition(pos);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    velocity_ = Vector2();
    lastDragPosition_ = data.position;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) return;
    Vector2 screenDelta = data.position - lastDragPosition_;
    lastDragPosition_ = data.position;
    // Pointer positions are divided by the scale to get canvas units: 30 pixels at scale 2 move
    // the content by 15.
    float s = CanvasScale();
    Vector2 delta(screenDelta.x / s, -screenDelta.y / s);  // screen y runs down
    RectTransform* c = content.Get();
    Vector2 before = c ? c->anchoredPosition : Vector2();
    ScrollBy(delta * scrollSensitivity);
    float dt = Time::UnscaledDeltaTime();
    if (c && dt > 0 && inertia) {
        // Measured from the distance really moved, after limits, so content held at a clamped
        // bound gathers no speed.
        Vector2 v = (c->anchoredPosition - before) / dt;
        velocity_ = Vector2::Lerp(velocity_, v, 0.5f);
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    float dt = Time::UnscaledDeltaTime();
    if (!c || dt <= 0 || dragging_) return;
    Vector2 pos = c->anchoredPosition;
    Vector2 over = Overshoot();
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis ? pos.y : pos.x;
        float& v = axis ? velocity_.y : velocity_.x;
        float o = axis ? over.y : over.x;
        if (movementType == MovementType::Elastic && o != 0) {
            // Spring back: close the gap over about `elasticity` seconds.
            float k = elasticity > 0 ? std::min(1.0f, dt / elasticity) : 1.0f;
            // With elasticity 0.1 and a frame of 0.02 s, k is 0.2: a gap of 50 closes by 10, then
            // by 8. The last half unit is closed at once, as the steps alone would only creep
            // towards the bound.
            p += o * k;
            if (std::fabs(o * (1 - k)) < 0.5f) p += o * (1 - k);
            v = 0;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of
            // 1000 is 135 after one second.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
    }
    // Coasting may just have passed the bound, so the new position is measured again and corrected
    // before it is written.
    if (movementType == MovementType::Clamped) pos += OvershootAt(pos);
    SetContentPosition(pos);
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return {};
    Vector2 n;
    float hRange = cr.width - vr.width, vRange = cr.height - vr.height;
    n.x = hRange > 0 ? (vr.XMin() - cr.XMin()) / hRange : 0.0f;
    // Content 300 tall in a view of 100 has a range of 200; at the top its lower edge is 200 below
    // the view's, giving 1. Content that fits reports its start edge, 1 here and 0 across.
    n.y = vRange > 0 ? (vr.YMin() - cr.YMin()) / vRange : 1.0f;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    Rect cr, vr;
    RectTransform* c = content.Get();
    if (!c || !Bounds(cr, vr)) return;
    Vector2 pos = c->anchoredPosition;
    float hRange = cr.width - vr.width, vRange = cr.height - vr.height;
    // Shifts by the present distance minus the wanted one: 200 now and 0.25 of a range of 200
    // gives 200 - 50 = 150.
    if (hRange > 0) pos.x += (vr.XMin() - cr.XMin()) - Mathf::Clamp01(n.x) * hRange;
    if (vRange > 0) pos.y += (vr.YMin() - cr.YMin()) - Mathf::Clamp01(n.y) * vRange;
    velocity_ = Vector2();
    SetContentPosition(pos);
}

// The other axis gets its current value back, so it stays put unless it was past its bound, where
// the clamp pulls it in.
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({NormalizedPosition().x, v});
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, NormalizedPosition().y});
}

}  // namespace Platform
