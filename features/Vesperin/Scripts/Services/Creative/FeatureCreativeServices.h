#pragma once
// FeatureCreativeServices: during a capture session, a triple tap shows or hides the interface.
// While EnableTripleTap is on, each frame: a touch that begins while exactly three fingers are
// down toggles; and three presses of the primary pointer, each within touchTime (0.25 s,
// unscaled) of the one before, toggle once (a fourth quick press does not toggle again: the
// count restarts only when the window runs out). A toggle flips IsShowUI, raises OnTripleTap and
// enables the UI event system. Nothing binds it.
#include <functional>

#include "platform/di/Hooks.h"
#include "platform/engine/Handle.h"

namespace Platform {
class EventSystem;
}

namespace Vesperin::Scripts::Services {

class FeatureCreativeServices : public Platform::ITickable {
public:
    // Null: the current event system at each toggle.
    explicit FeatureCreativeServices(Platform::EventSystem* eventSystem = nullptr);

    void Tick() override;

    bool IsShowUI() const { return isShowUI_; }
    void SetIsShowUI(bool show) { isShowUI_ = show; }
    bool EnableTripleTap() const { return enableTripleTap_; }
    void SetEnableTripleTap(bool enable) { enableTripleTap_ = enable; }
    const std::function<void()>& OnTripleTap() const { return onTripleTap_; }
    void SetOnTripleTap(std::function<void()> listener) { onTripleTap_ = std::move(listener); }
    void DisableTripleTap() { enableTripleTap_ = false; }

    float touchTime = 0.25f;
    float counter = 0;
    int touchCount = 0;

private:
    void Toggle();

    bool isShowUI_ = true;
    bool enableTripleTap_ = false;
    std::function<void()> onTripleTap_;
    Platform::Handle<Platform::EventSystem> eventSystem_;
};

}  // namespace Vesperin::Scripts::Services
