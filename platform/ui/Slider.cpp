/*
 * Keeps a slider's value within its range and shows it by moving anchors. Both setters go through
 * Clamp and UpdateVisuals; SetValue adds the notification on top.
 */
#include "platform/ui/Slider.h"

#include <cmath>

namespace Platform {

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse: minValue 10 and maxValue 0 still clamp to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    // Compares the stored value, not the argument: SetValue(5) on a slider already at its maximum
    // of 1 calls nobody.
    if (value != old) onValueChanged.Invoke(value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value written straight to the field into range, without calling listeners.
    SetValueWithoutNotify(value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reverse) {
            set(mn, 1 - t);
            set(mx, 1);
        } else {
            set(mn, 0);
            set(mx, t);
        }
        fill->anchorMin = mn;
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reverse ? 1 - t : t;
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        set(mn, at);
        set(mx, at);
        handle->anchorMin = mn;
        handle->SetAnchorMax(mx);
    }
}

}  // namespace Platform
