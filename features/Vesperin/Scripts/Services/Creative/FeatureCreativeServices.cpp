/*
 * Turns touch and pointer input into one toggle by two separate paths, a three-finger landing and
 * a run of quick presses. Tick checks both in the same frame. The run of presses lives in counter
 * and touchCount, which carry over between frames.
 */
#include "features/Vesperin/Scripts/Services/Creative/FeatureCreativeServices.h"

#include "platform/engine/Application.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/EventSystem.h"

namespace Vesperin::Scripts::Services {

FeatureCreativeServices::FeatureCreativeServices(Platform::EventSystem* eventSystem)
    : eventSystem_(eventSystem) {}

void FeatureCreativeServices::Tick() {
    if (!enableTripleTap_) return;
    Platform::PointerInput* input = Platform::PointerInput::Current();
    if (!input) return;
    // Three fingers landing in one frame are one three-finger touch: one toggle, not three.
    for (const Platform::Touch& touch : input->Touches()) {
        if (touch.phase == Platform::TouchPhase::Began && input->TouchCount() == 3) {
            Toggle();
            break;
        }
    }

    auto* app = Platform::Application::Current();
    // With 0.25 s left and frames of 0.1 s, counter goes to 0.15, 0.05 and -0.05, and touchCount
    // is cleared on the fourth frame.
    if (counter > 0)
        counter -= app ? static_cast<float>(app->UnscaledDeltaTime()) : 0.0f;
    else
        touchCount = 0;

    if (input->GetPointerDown()) {
        counter = touchTime;
        ++touchCount;
        if (touchCount == 3) Toggle();
    }
}

void FeatureCreativeServices::Toggle() {
    isShowUI_ = !isShowUI_;
    // The flag is flipped first, so a listener that asks IsShowUI gets the new state.
    if (onTripleTap_) onTripleTap_();
    Platform::EventSystem* events = eventSystem_.Get();
    if (!events) events = Platform::EventSystem::Current();
    if (events) events->SetEnabled(true);
}

}  // namespace Vesperin::Scripts::Services
