/*
 * Watches the input each frame and flips the developer console when the gesture occurs. Awake must
 * find the console first, since Update does nothing while the handle is empty.
 */
#include "features/Vesperin/Scripts/Debug/FeatureToolRuntime.h"

#include "features/Vesperin/Scripts/Debug/FeatureDebugDevices.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"
#include "platform/storage/KeyValueStore.h"

namespace Vesperin::Scripts::Debug {

Platform::DevConsole* FeatureToolRuntime::Console() const {
    return console_.Get();
}

void FeatureToolRuntime::Awake() {
    console_ = GetComponent<Platform::DevConsole>();
    // The list is consulted only here, so a change to it later does not alter the read-only state
    // of this console.
    if (auto* console = console_.Get())
        console->SetReadOnly(
            !FeatureDebugDevices::IsDebugDevice(Platform::KeyValueStore::Current()));
}

// The console key is tested first and needs no pointer. Either input source may be absent, and
// then it simply makes no gesture.
bool FeatureToolRuntime::GestureThisFrame() {
    if (auto* keys = Platform::KeyInput::Current(); keys && keys->GetConsoleKeyDown()) return true;
    auto* pointer = Platform::PointerInput::Current();
    if (!pointer || pointer->TouchCount() <= 4) return false;
    if (pointer->GetPointerDown()) return true;
    // A finger counts only in the frame where its touch begins, so five fingers held on the screen
    // do not toggle the console again in later frames.
    for (const Platform::Touch& touch : pointer->Touches())
        if (touch.phase == Platform::TouchPhase::Began) return true;
    return false;
}

void FeatureToolRuntime::Update() {
    auto* console = console_.Get();
    if (!console || !GestureThisFrame()) return;
    console->SetActive(!console->IsActive());
}

void FeatureToolRuntime::Register(Platform::Registry& registry) {
    registry
        .Add<FeatureToolRuntime>("FeatureToolRuntime", "Vesperin.Scripts.Debug.FeatureToolRuntime")
        .Base<Platform::Component>();
}

RP_REGISTER_CLASS(Features, FeatureToolRuntime)

}  // namespace Vesperin::Scripts::Debug
