#pragma once
// Selectable: the base of widgets that react to the pointer (Button, Slider). It is
// interactable when `interactable` is set and every canvas group above it is interactable.
// Its state (Normal, Highlighted while the pointer is over it, Pressed while pressed on it,
// Disabled when not interactable) tints targetGraphic (by default the graphic on the same
// object) with the colour of the state from `colors`: the pressed look. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiTypes.h"

namespace Platform {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);
    // interactable and allowed by the canvas groups above.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    Graphic* TargetGraphic() const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyState();
    void OnCloned(const CloneMap& map) override { targetGraphic = map.Remap(targetGraphic); }

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace Platform
