/*
 * Keeps a canvas registered with the UiSystem while it is enabled and sizes a root canvas's
 * RectTransform to the screen in canvas units. Awake guarantees the RectTransform that FitToScreen
 * dereferences. Sizing goes through ScaleFactor, which takes the scaler from the root canvas.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void Canvas::Awake() {
    GetGameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Register(this);
    FitToScreen();
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    UiSystem* ui = UiSystem::Find();
    float scale = ScaleFactor();
    // The negated test also catches NaN, so the divisions below always get a positive scale. At
    // scale 0.5 a 540x960 screen becomes 1080x1920 units.
    if (!(scale > 0)) scale = 1;
    Vector2 size(float(ui ? ui->ScreenWidth() : 540) / scale,
                 float(ui ? ui->ScreenHeight() : 960) / scale);
    GetRectTransform()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, size * 0.5f, size);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

bool Canvas::IsRootCanvas() const {
    Transform* p = GetTransform()->Parent();
    return !p || !p->GetGameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    // Doesn't stop at the first canvas found: each higher one replaces it, so the last is the
    // top-most.
    for (Transform* p = GetTransform()->Parent(); p; p = p->Parent())
        if (Canvas* above = p->GetComponent<Canvas>()) c = above;
    return const_cast<Canvas*>(c);
}

RectTransform* Canvas::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // A scaler on a nested canvas has no effect here.
    CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler) return 1.0f;
    UiSystem* ui = UiSystem::Find();
    float w = ui ? float(ui->ScreenWidth()) : 540.0f, h = ui ? float(ui->ScreenHeight()) : 960.0f;
    return scaler->ScaleFor(w, h);
}

}  // namespace Platform
