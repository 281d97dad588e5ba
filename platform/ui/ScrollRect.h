#pragma once
// ScrollRect: drags its content RectTransform inside a viewport (the object's own
// RectTransform when none is set; put a RectMask2D on it to clip).
//
// Dragging moves the content by the pointer's motion (in canvas units) along the enabled
// axes. movementType Clamped keeps the content inside its bounds (content smaller than the
// viewport stays at its start edge); Elastic lets it go past and springs back over about
// `elasticity` seconds; Unrestricted never limits it. With inertia the content coasts after
// a drag, its speed falling by decelerationRate per second. Motion runs on unscaled time.
// Normalised positions are 0..1 across the scrollable range (vertical: 1 at the top,
// horizontal: 0 at the left); setting one moves the content. onValueChanged gets the
// normalised position after every move. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace Platform {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* Content() const { return content.Get(); }
    RectTransform* Viewport() const;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(); }
    bool IsDragging() const { return dragging_; }
    // Moves the content by a delta in canvas units (limits and events as for a drag).
    void ScrollBy(Vector2 delta);
    // The content's distance outside its bounds (0 when inside).
    Vector2 Overshoot() const;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;

protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override {
        content = map.Remap(content);
        viewport = map.Remap(viewport);
    }

private:
    // Content bounds and viewport in the viewport's local space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    void SetContentPosition(Vector2 anchored);
    Vector2 OvershootAt(Vector2 anchored);
    float CanvasScale() const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 lastDragPosition_;
};

}  // namespace Platform
