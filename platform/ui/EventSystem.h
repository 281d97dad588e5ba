#pragma once
// EventSystem: routes the primary pointer to the UI.
//
// Each frame (its Update), while it is enabled on an active object, it reads the
// application's PointerInput, asks the UiSystem for the graphics under the pointer (top-most
// first: canvases by sorting order, then drawing order) and sends the pointer events of
// UiEvents.h to the top-most object, or its nearest ancestor that handles each event. A
// graphic under a canvas group with blocksRaycasts off is not hit, so the pointer reaches
// what lies below it.
//
// It also answers "is the pointer over UI" for gameplay: IsPointerOverGameObject() here, and
// PointerInput::IsPointerOverUi() through a UI query it adds while enabled. Disabling the
// component or deactivating its object stops all UI input (a press in progress is released
// without a click) and the pointer no longer counts as over UI. Current() is the event
// system enabled last that is still enabled. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

class PointerInput;

class EventSystem : public Component {
public:
    static EventSystem* Current();

    // The graphics under a screen point, top-most first.
    std::vector<UiRaycastResult> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverGameObject() const;
    // The object under the pointer now (as of the last Update), or null.
    GameObject* CurrentHovered() const { return hovered_.Get(); }
    // Runs one round of pointer handling now (Update calls it).
    void Process();

    float dragThreshold = 10;  // pixels

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Process(); }

private:
    void Release(GameObject* over, bool allowClick);
    void UpdateHover(GameObject* over);

    PointerInput* input_ = nullptr;
    int query_ = 0;
    PointerEventData data_;
    Handle<GameObject> hovered_;
    Handle<GameObject> press_;
    Handle<GameObject> drag_;
    bool held_ = false;
};

}  // namespace Platform
