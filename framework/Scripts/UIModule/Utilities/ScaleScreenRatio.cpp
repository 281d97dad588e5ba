/*
 * Chooses once, in Awake, whether the canvas scaler follows width or height, by comparing the
 * aspect ratio with the standard for the orientation.
 */
#include "framework/Scripts/UIModule/Utilities/ScaleScreenRatio.h"

#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"

namespace Tovarin::Scripts::UIModule::Utilities {

float ScaleScreenRatio::MatchFor(int width, int height) {
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    // A square screen counts as portrait. 1920x1080 gives about 1.78, below 1.8, so the result is
    // 0.
    float threshold = width > height ? LandscapeStandardScreenRatio : PortraitStandardScreenRatio;
    return ratio >= threshold ? 1.0f : 0.0f;
}

void ScaleScreenRatio::Awake() {
    int w = Platform::Screen::Width(), h = Platform::Screen::Height();
    // The UI system's size, when there is one, replaces the device's.
    if (auto* ui = Platform::UiSystem::Current()) {
        w = ui->ScreenWidth();
        h = ui->ScreenHeight();
    }
    if (auto* scaler = GetGameObject()->GetComponent<Platform::CanvasScaler>())
        scaler->SetMatchWidthOrHeight(MatchFor(w, h));
}

}  // namespace Tovarin::Scripts::UIModule::Utilities
