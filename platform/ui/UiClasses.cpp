/*
 * Describes the UI types to the registry by name: value types, enums, interfaces and components
 * with their fields, and then names some of the components again for prefab references. The code
 * runs from the simple to the composed, so that the enums and interfaces come before the
 * components that use them and a base comes before the classes derived from it. The strings are
 * separate from the C++ identifiers, so renaming a member does not rename its registered field.
 */
#include "platform/ui/UiClasses.h"

#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RecyclingGridView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {

// Each Add call opens a description that the chained calls extend. A type gets a short name and a
// name qualified with Platform, and its fields are given as a name and a pointer to member. A new
// UI component needs its own entry here, placed after its base, and a further line at the end if
// it is to be a prefab reference.
void RegisterUiClasses(Registry& r) {
    // Comes first, ahead of the types below that are built from colours and vectors.
    RegisterMathTypes(r);
    // Marked as a value type and given no base, unlike the components further down: it is a part
    // of other objects, not something attached to one.
    r.Add<RectOffset>("RectOffset", "Platform.RectOffset")
        .ValueType()
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    // Selectable holds one of these in colors. ApplyState picks one of the four colours by state
    // and multiplies it by colorMultiplier, so the multiplier affects the disabled colour as well.
    r.Add<ColorBlock>("ColorBlock", "Platform.ColorBlock")
        .ValueType()
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);

    // Enumerators are listed by hand, here and in the enums below. One added to the C++ enum has
    // no registered name until it gets a Value line too.
    r.AddEnum<TextAnchor>("TextAnchor", "Platform.TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    r.AddEnum<ImageType>("ImageType", "Platform.ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Filled", ImageType::Filled);
    r.AddEnum<FillMethod>("FillMethod", "Platform.FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical);
    r.AddEnum<FillOrigin>("FillOrigin", "Platform.FillOrigin")
        .Value("Left", FillOrigin::Left)
        .Value("Right", FillOrigin::Right)
        .Value("Bottom", FillOrigin::Bottom)
        .Value("Top", FillOrigin::Top);
    r.AddEnum<ScaleMode>("ScaleMode", "Platform.ScaleMode")
        .Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
    r.AddEnum<GridConstraint>("GridConstraint", "Platform.GridConstraint")
        .Value("Flexible", GridConstraint::Flexible)
        .Value("FixedColumnCount", GridConstraint::FixedColumnCount)
        .Value("FixedRowCount", GridConstraint::FixedRowCount);
    r.AddEnum<FitMode>("FitMode", "Platform.FitMode")
        .Value("Unconstrained", FitMode::Unconstrained)
        .Value("MinSize", FitMode::MinSize)
        .Value("PreferredSize", FitMode::PreferredSize);
    r.AddEnum<MovementType>("MovementType", "Platform.MovementType")
        .Value("Unrestricted", MovementType::Unrestricted)
        .Value("Elastic", MovementType::Elastic)
        .Value("Clamped", MovementType::Clamped);
    // With None, Selectable::ApplyState returns before it touches the graphic, so the colours have
    // no effect.
    r.AddEnum<Transition>("Transition", "Platform.Transition")
        .Value("None", Transition::None)
        .Value("ColorTint", Transition::ColorTint);
    // The first two directions make the slider move the x anchors, the last two the y anchors.
    // RightToLeft and TopToBottom place the value at 1 - t.
    r.AddEnum<SliderDirection>("SliderDirection", "Platform.SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);

    // Interfaces carry only their names. A component states which ones it implements through
    // Interface in its own entry, which has to be kept in step with the base list of its C++
    // class.
    r.AddInterface<ILayoutElement>("ILayoutElement", "Platform.ILayoutElement");
    r.AddInterface<ILayoutSelfController>("ILayoutSelfController",
                                          "Platform.ILayoutSelfController");
    // Enter, exit, down and up are taken up by Selectable, click by Button, and the three drag
    // interfaces by ScrollRect.
    r.AddInterface<IPointerEnterHandler>("IPointerEnterHandler", "Platform.IPointerEnterHandler");
    r.AddInterface<IPointerExitHandler>("IPointerExitHandler", "Platform.IPointerExitHandler");
    r.AddInterface<IPointerDownHandler>("IPointerDownHandler", "Platform.IPointerDownHandler");
    r.AddInterface<IPointerUpHandler>("IPointerUpHandler", "Platform.IPointerUpHandler");
    r.AddInterface<IPointerClickHandler>("IPointerClickHandler", "Platform.IPointerClickHandler");
    r.AddInterface<IBeginDragHandler>("IBeginDragHandler", "Platform.IBeginDragHandler");
    r.AddInterface<IDragHandler>("IDragHandler", "Platform.IDragHandler");
    r.AddInterface<IEndDragHandler>("IEndDragHandler", "Platform.IEndDragHandler");

    // The fields point at the members themselves, so a write through such a pointer does not pass
    // through a setter such as SetAnchorMax, which Slider uses when it moves its parts.
    r.Add<RectTransform>("RectTransform", "Platform.RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    r.Add<Canvas>("Canvas", "Platform.Canvas")
        .Base<Component>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingLayerName", &Canvas::sortingLayerName);
    r.Add<CanvasScaler>("CanvasScaler", "Platform.CanvasScaler")
        .Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // Selectable reads the interactable flag through CanvasGroup::Combined, so a group can disable
    // a widget whose own flag is still set.
    r.Add<CanvasGroup>("CanvasGroup", "Platform.CanvasGroup")
        .Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // The base of Image, RawImage and Text. color and raycastTarget are described once here and
    // not repeated in those three entries.
    r.Add<Graphic>("Graphic", "Platform.Graphic")
        .Base<Component>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // The registered name sprite differs from the member, spriteKey. Data that uses the registered
    // name depends on this string, not on the C++ name.
    r.Add<Image>("Image", "Platform.Image")
        .Base<Graphic>()
        .Field("sprite", &Image::spriteKey)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Add<RawImage>("RawImage", "Platform.RawImage")
        .Base<Graphic>()
        .Field("uvRect", &RawImage::uvRect);
    // Setting these fields directly is as good as calling SetText or SetFontSize, which only store
    // the value: Text works out its runs and lines from the fields whenever it draws or is
    // measured.
    r.Add<Text>("Text", "Platform.Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wordWrap", &Text::wordWrap)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
    // hovered_ and pressed_ are left out because they are passing input state, which OnDisable
    // clears. targetGraphic may stay empty, in which case the Graphic on the same object is
    // tinted.
    r.Add<Selectable>("Selectable", "Platform.Selectable")
        .Base<Component>()
        .Interface<IPointerEnterHandler>()
        .Interface<IPointerExitHandler>()
        .Interface<IPointerDownHandler>()
        .Interface<IPointerUpHandler>()
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
    // Adds only the click interface. The pointer interfaces and the tint fields come from the
    // Selectable entry.
    r.Add<Button>("Button", "Platform.Button").Base<Selectable>().Interface<IPointerClickHandler>();
    // A value stored through the field is neither clamped nor announced. OnEnable puts it in
    // order: 7 in a range of 0 to 1 becomes 1, with no call to onValueChanged, which is not
    // registered as a field.
    r.Add<Slider>("Slider", "Platform.Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    // Implements the same interface as LayoutGroup below, but the two share no base other than
    // Component, so neither has the other's fields.
    r.Add<LayoutElement>("LayoutElement", "Platform.LayoutElement")
        .Base<Component>()
        .Interface<ILayoutElement>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    // padding and childAlignment are inherited by the row, column and grid groups. Unlike the next
    // entry, this one is not marked Abstract.
    r.Add<LayoutGroup>("LayoutGroup", "Platform.LayoutGroup")
        .Base<Component>()
        .Interface<ILayoutElement>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    // Marked Abstract because it only holds what rows and columns have in common. Its five fields
    // reach both of the classes that follow, so a setting for just one of them belongs in that
    // class's own entry.
    r.Add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup",
                                           "Platform.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Abstract()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    // This and the vertical group add no fields: the type alone tells the two apart.
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup", "Platform.HorizontalLayoutGroup")
        .Base<HorizontalOrVerticalLayoutGroup>();
    r.Add<VerticalLayoutGroup>("VerticalLayoutGroup", "Platform.VerticalLayoutGroup")
        .Base<HorizontalOrVerticalLayoutGroup>();
    // Derives from LayoutGroup directly, so it has none of the child control and expand fields,
    // and its spacing is a separate field from the one of the same name above.
    r.Add<GridLayoutGroup>("GridLayoutGroup", "Platform.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // Registered as an ILayoutSelfController and not as an ILayoutElement, in contrast to the
    // layout types above.
    r.Add<ContentSizeFitter>("ContentSizeFitter", "Platform.ContentSizeFitter")
        .Base<Component>()
        .Interface<ILayoutSelfController>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // Has no fields to set, but still needs an entry to be known by name.
    r.Add<RectMask2D>("RectMask2D", "Platform.RectMask2D").Base<Component>();
    // Based on Component and not on Selectable, so it has no state tint and no interactable field.
    // content and viewport come first, followed by the settings for movement.
    r.Add<ScrollRect>("ScrollRect", "Platform.ScrollRect")
        .Base<Component>()
        .Interface<IBeginDragHandler>()
        .Interface<IDragHandler>()
        .Interface<IEndDragHandler>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.Add<EventSystem>("EventSystem", "Platform.EventSystem")
        .Base<Component>()
        .Field("dragThreshold", &EventSystem::dragThreshold);
    // Not a LayoutGroup, although it also has padding: both that field and spacing are its own. It
    // must stay ahead of the grid view, which names it as its base.
    r.Add<RecyclingListView>("RecyclingListView", "Platform.RecyclingListView")
        .Base<Component>()
        .Field("itemPrefab", &RecyclingListView::itemPrefab)
        .Field("scrollRect", &RecyclingListView::scrollRect)
        .Field("defaultItemSize", &RecyclingListView::defaultItemSize)
        .Field("spacing", &RecyclingListView::spacing)
        .Field("padding", &RecyclingListView::padding)
        .Field("vertical", &RecyclingListView::vertical);
    // Inherits the list's fields, spacing included, and adds cellSpacing beside it under a
    // different name, so the two do not clash.
    r.Add<RecyclingGridView>("RecyclingGridView", "Platform.RecyclingGridView")
        .Base<RecyclingListView>()
        .Field("cellSize", &RecyclingGridView::cellSize)
        .Field("cellSpacing", &RecyclingGridView::cellSpacing)
        .Field("columns", &RecyclingGridView::columns);

    // A second, separate list: an Add above does not create an entry here. The strings repeat the
    // short names used above and should change together with them. General types such as Graphic,
    // Selectable and LayoutGroup have entries beside more specific ones. RectTransform and Graphic
    // are the types that the handles in Slider and Selectable point to.
    PrefabReferences::Register<RectTransform>("RectTransform");
    PrefabReferences::Register<Canvas>("Canvas");
    PrefabReferences::Register<CanvasGroup>("CanvasGroup");
    PrefabReferences::Register<Graphic>("Graphic");
    PrefabReferences::Register<Image>("Image");
    PrefabReferences::Register<RawImage>("RawImage");
    PrefabReferences::Register<Text>("Text");
    PrefabReferences::Register<Selectable>("Selectable");
    PrefabReferences::Register<Button>("Button");
    PrefabReferences::Register<Slider>("Slider");
    PrefabReferences::Register<ScrollRect>("ScrollRect");
    PrefabReferences::Register<LayoutGroup>("LayoutGroup");
}

}  // namespace Platform
