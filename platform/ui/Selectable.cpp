/*
 * Turns pointer events and the interactable flags into one selection state, and that state into a
 * tint on the target graphic. The handlers only change a flag and then call ApplyState, which
 * works the state out afresh, so no stored state can go stale.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void Selectable::SetInteractable(bool v) {
    interactable = v;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Combined(GetGameObject()).interactable;
}

SelectionState Selectable::CurrentState() const {
    // The order is the priority: a widget that is held down under a disabled group shows Disabled,
    // and Pressed again if the group is enabled before the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyState() {
    Graphic* g = TargetGraphic();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetStateTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Unlike OnPointerDown, this does not check IsInteractable: a widget disabled during a press
    // must still drop the flag, or it would look pressed once enabled again.
    pressed_ = false;
    ApplyState();
}

void Selectable::OnEnable() {
    ApplyState();
}

void Selectable::OnDisable() {
    // No exit or release may arrive while disabled, so both flags start clear at the next
    // OnEnable.
    hovered_ = pressed_ = false;
    if (Graphic* g = TargetGraphic()) g->SetStateTint(Color::White());
}

// Canvas groups above may change at any time; the look follows each frame.
void Selectable::LateUpdate() {
    ApplyState();
}

}  // namespace Platform
