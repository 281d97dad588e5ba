#pragma once
// SafeArea: keeps its panel (the object's rect transform) inside the screen's safe area by
// anchoring it there, per axis (conformX / conformY). The anchors change only on a frame in
// which the safe area differs from the last one applied. Without a rect transform it reports
// the object on the console and destroys it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {
class RectTransform;
}

namespace UIModule::Utilities::UIStuff {

class SafeArea : public Platform::Component {
public:
    bool conformX = true;
    bool conformY = true;

    void Refresh();
    // r in screen pixels, origin bottom-left.
    void ApplySafeArea(Platform::Rect r);
    const Platform::Rect& LastSafeArea() const { return lastSafeArea_; }

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Rect lastSafeArea_{0, 0, 0, 0};
    Platform::RectTransform* panel_ = nullptr;
};

}  // namespace UIModule::Utilities::UIStuff
