#pragma once
// Slider: shows a value between minValue and maxValue by stretching fillRect from its start
// edge to the value and placing handleRect at it, along `direction`. SetValue clamps (and
// rounds with wholeNumbers) and calls onValueChanged when the value changes;
// SetValueWithoutNotify does not call it. A display widget: the pointer does not move it.
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }
    // Places fillRect and handleRect for the current value.
    void UpdateVisuals();

    UiEvent<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

protected:
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override {
        Selectable::OnCloned(map);
        fillRect = map.Remap(fillRect);
        handleRect = map.Remap(handleRect);
    }

private:
    float Clamp(float v) const;
};

}  // namespace Platform
