#pragma once
// Canvas: the root of a UI tree drawn over the world (screen-space overlay).
//
// The canvas's RectTransform covers the screen in canvas units: screen pixels divided by the
// scale factor of a CanvasScaler on the same object (1 without one). Canvases draw in
// sortingOrder (higher on top, equal orders in the order they were enabled) after the world.
// A canvas inside another canvas is part of it, unless overrideSorting gives it its own
// sortingOrder. Enabling registers the canvas with the current UiSystem; disabling or
// deactivating it removes its tree from drawing and from pointer hits. sortingLayerName is kept
// for the screens that name their layer; one UI layer draws everything. Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace Platform {

class RectTransform;

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    bool IsRootCanvas() const;
    // The top-most canvas above (itself when root).
    Canvas* RootCanvas() const;
    RectTransform* GetRectTransform() const;
    // Pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // Sizes a root canvas's RectTransform to the current screen (the layout pass does it too;
    // enabling does it at once so rectangles are right before the first pass).
    void FitToScreen();

    const std::string& SortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(std::string name) { sortingLayerName = std::move(name); }

    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
