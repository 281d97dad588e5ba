#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic draws
// inside its object's RectTransform, tinted by `color`, by the state tint a Selectable gives
// it (pressed look) and by the alpha of the canvas groups above it. With raycastTarget it is
// hit by pointers (EventSystem) where its rectangle (and every RectMask2D above it) contains
// the pointer; a canvas group with blocksRaycasts false makes it transparent to pointers.
//
// Graphics draw only when a canvas above them is enabled and they are enabled on an active
// object; order: canvases by sorting order, then hierarchy order (children over parents,
// later siblings over earlier ones). Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/IRenderer.h"

namespace Platform {

class RectTransform;
class Texture2D;

// What a graphic gets while it draws: the mapping of its local space to screen pixels.
struct UiDrawContext {
    IRenderer& renderer;
    Matrix4x4 toCanvas;  // the graphic's local space -> canvas space
    Rect canvasRect;     // the root canvas in canvas units
    float scale = 1;     // screen pixels per canvas unit
    float alpha = 1;     // canvas groups

    Vector2 ToScreen(Vector2 local) const {
        Vector3 c = toCanvas.MultiplyPoint(Vector3(local.x, local.y, 0));
        return {(c.x - canvasRect.x) * scale, (canvasRect.YMax() - c.y) * scale};
    }
    // Screen pixels per local unit along y (for font sizes).
    float PixelsPerUnit() const {
        Vector3 up = toCanvas.MultiplyVector(Vector3(0, 1, 0));
        return up.Magnitude() * scale;
    }
    // A rectangle of local space as a quad (texture uv rectangle in 0..1, top-left origin).
    void DrawQuad(const Rect& local, Color color, const Texture2D* texture = nullptr,
                  Rect uv = Rect(0, 0, 1, 1)) const;
};

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }
    // Multiplies the colour (a Selectable's state look).
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    RectTransform* GetRectTransform() const;
    // color x state tint, alpha x groups.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(const UiDrawContext& context) const = 0;
    // localPoint in the graphic's local space.
    virtual bool Raycast(Vector2 localPoint) const;
    // Layout sizes in canvas units; negative when the graphic has none.
    virtual float PreferredWidth() const { return -1; }
    virtual float PreferredHeight() const { return -1; }

    Color color = Color::White();
    bool raycastTarget = true;

protected:
    void Awake() override;

private:
    Color stateTint_ = Color::White();
};

}  // namespace Platform
