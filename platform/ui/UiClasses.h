#pragma once
// Registers the UI components, their enumerations and value types in a registry, so views
// (prefabs) can carry them: RectTransform, Canvas, CanvasScaler, CanvasGroup, Graphic, Image
// ("sprite" is the content key), RawImage, Text, Selectable, Button, Slider, LayoutElement,
// the layout groups, ContentSizeFitter, RectMask2D, ScrollRect, EventSystem and the abstract
// recycling views; and the prefab reference kinds of the widget types (a field of type
// Handle<Button> takes {"ref": "id"}). Vector2, Color and Rect are registered as value types
// ({"x":..,"y":..}, {"r":..,"g":..,"b":..,"a":..}) when no one registered them before. Call
// once, after RegisterEngineClasses, in the program's registration order.
namespace Platform {
class Registry;
void RegisterUiClasses(Registry& registry);
}  // namespace Platform
