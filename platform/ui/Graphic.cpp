/*
 * Turns a graphic's local rectangle into screen geometry and holds the tinting and hit testing
 * that graphics share. Awake makes sure the object has a RectTransform, which Raycast then looks
 * up on each call instead of keeping a pointer.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

// Empty or fully transparent quads send nothing to the renderer. Local y runs up while uv rows run
// down, so the YMax corners take uv.YMin; swapping them would turn the picture upside down.
void UiDrawContext::DrawQuad(const Rect& r, Color c, const Texture2D* texture, Rect uv) const {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    RenderVertex v[4];
    v[0] = {ToScreen({r.XMin(), r.YMax()}), c, {uv.XMin(), uv.YMin()}};  // top-left
    v[1] = {ToScreen({r.XMax(), r.YMax()}), c, {uv.XMax(), uv.YMin()}};
    v[2] = {ToScreen({r.XMax(), r.YMin()}), c, {uv.XMax(), uv.YMax()}};
    v[3] = {ToScreen({r.XMin(), r.YMin()}), c, {uv.XMin(), uv.YMax()}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(v, kIndices, texture);
}

void Graphic::Awake() {
    // Every UI object has a rectangle.
    GetGameObject()->GetOrAddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * stateTint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::Raycast(Vector2 p) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    Rect r = rt->GetRect();
    // Inclusive on every edge, so a click on the border of a button still counts.
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

}  // namespace Platform
