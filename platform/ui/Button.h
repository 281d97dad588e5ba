#pragma once
// Button: a Selectable whose click (press and release over it, without a drag) calls the
// onClick listeners, when it is interactable. Press() clicks it from code (also only when
// interactable and active). Main thread only.
#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UiEvent<>;

    ButtonClickedEvent& OnClick() { return onClick; }
    void OnPointerClick(PointerEventData& data) override;
    void Press();

    ButtonClickedEvent onClick;
};

}  // namespace Platform
