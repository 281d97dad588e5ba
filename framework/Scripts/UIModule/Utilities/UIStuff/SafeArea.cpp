/*
 * Turns the safe area, given in pixels, into anchors of the object's rect transform. Awake finds
 * the panel and applies the area once, then Update polls it through Refresh every frame.
 * ApplySafeArea does the conversion and records the area that the next poll compares against.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/SafeArea.h"

#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace UIModule::Utilities::UIStuff {

namespace {

// Without a UI system a screen of 540 by 960 is assumed, which also keeps the divisions in
// ApplySafeArea away from zero.
Platform::Vector2 ScreenSize() {
    if (auto* ui = Platform::UiSystem::Current())
        return {static_cast<float>(ui->ScreenWidth()), static_cast<float>(ui->ScreenHeight())};
    return {540, 960};
}

Platform::Rect CurrentSafeArea() {
    if (auto* ui = Platform::UiSystem::Current()) return ui->SafeArea();
    Platform::Vector2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

}  // namespace

void SafeArea::Awake() {
    panel_ = GetGameObject()->GetComponent<Platform::RectTransform>();
    if (!panel_) {
        Platform::Console::Error("Cannot apply safe area - no RectTransform found on " +
                                 GetGameObject()->Name());
        // panel_ stays null on this path, so an Update that still arrives does nothing.
        Platform::Object::Destroy(GetGameObject());
        return;
    }
    Refresh();
}

void SafeArea::Update() {
    if (panel_) Refresh();
}

void SafeArea::Refresh() {
    Platform::Rect r = CurrentSafeArea();
    if (r.x != lastSafeArea_.x || r.y != lastSafeArea_.y || r.width != lastSafeArea_.width ||
        r.height != lastSafeArea_.height)
        ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(Platform::Rect r) {
    // The area is recorded as it came in, before the axis switches alter r. Recording the altered
    // one would make Refresh see a difference on every frame.
    lastSafeArea_ = r;
    if (!panel_) return;
    Platform::Vector2 screen = ScreenSize();
    if (!conformX) {
        r.x = 0;
        r.width = screen.x;
    }
    if (!conformY) {
        r.y = 0;
        r.height = screen.y;
    }
    // Anchors are fractions of the screen. On 540 by 960 with the area {0, 48, 540, 864}, the
    // minimum is (0, 0.05) and the maximum is (1, 0.95), since 48 + 864 = 912. With conformY
    // false, y runs from 0 to 1 instead.
    panel_->SetAnchorMin({r.x / screen.x, r.y / screen.y});
    panel_->SetAnchorMax({(r.x + r.width) / screen.x, (r.y + r.height) / screen.y});
}

}  // namespace UIModule::Utilities::UIStuff
