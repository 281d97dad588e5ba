/*
 * Describes the UI helper components to the platform's registry. Each class is added with a short
 * name, a full dotted name and its base class, plus its layout interface and settable fields where
 * it has them. The classes go in as one set, and a check at the top makes a repeated call return
 * without adding anything.
 */
#include "framework/Scripts/UIModule/Utilities/UIHelperClasses.h"

#include "framework/Scripts/UIModule/Utilities/CameraStacker.h"
#include "framework/Scripts/UIModule/Utilities/ScaleScreenRatio.h"
#include "framework/Scripts/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/NonDrawingGraphic.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/SafeArea.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::UIModule::Utilities {

void RegisterUIHelperClasses(Platform::Registry& reg) {
    using namespace Platform;
    // SafeArea stands for the whole set, so registering it elsewhere beforehand would leave the
    // classes below out. The leading :: is needed because this function sits in a nested namespace
    // that is also called UIModule, where lookup would otherwise stop.
    if (reg.Find<::UIModule::Utilities::UIStuff::SafeArea>()) return;
    using ::UIModule::Utilities::UIStuff::SafeArea;
    reg.Add<SafeArea>("SafeArea", "UIModule.Utilities.UIStuff.SafeArea")
        .Base<Component>()
        .Field("conformX", &SafeArea::conformX)
        .Field("conformY", &SafeArea::conformY);
    // No fields are listed, since the two standard ratios are compile-time constants.
    reg.Add<ScaleScreenRatio>("ScaleScreenRatio",
                              "Tovarin.Scripts.UIModule.Utilities.ScaleScreenRatio")
        .Base<Component>();
    // The base is Graphic here, not Component as for the other classes.
    reg.Add<UIStuff::NonDrawingGraphic>(
           "NonDrawingGraphic", "Tovarin.Scripts.UIModule.Utilities.UIStuff.NonDrawingGraphic")
        .Base<Graphic>();
    using UILayoutElement::FollowLayoutElementPreferredSize;
    using UILayoutElement::TextLayoutElement;
    // The cached rectangle and validity flag are not listed, because OnEnable works them out
    // again.
    reg.Add<FollowLayoutElementPreferredSize>(
           "FollowLayoutElementPreferredSize",
           "Tovarin.Scripts.UIModule.Utilities.UILayoutElement.FollowLayoutElementPreferredSize")
        .Base<Component>()
        .Interface<ILayoutSelfController>()
        .Field("target", &FollowLayoutElementPreferredSize::target)
        .Field("fitWidth", &FollowLayoutElementPreferredSize::fitWidth)
        .Field("fitHeight", &FollowLayoutElementPreferredSize::fitHeight)
        .Field("maxValue", &FollowLayoutElementPreferredSize::maxValue)
        .Field("minValue", &FollowLayoutElementPreferredSize::minValue);
    reg.Add<TextLayoutElement>(
           "TextLayoutElement",
           "Tovarin.Scripts.UIModule.Utilities.UILayoutElement.TextLayoutElement")
        .Base<Component>()
        .Interface<ILayoutSelfController>()
        .Field("text", &TextLayoutElement::text)
        .Field("fitWidth", &TextLayoutElement::fitWidth)
        .Field("fitHeight", &TextLayoutElement::fitHeight)
        .Field("maxValue", &TextLayoutElement::maxValue)
        .Field("minValue", &TextLayoutElement::minValue);
    // The strings are the names the fields are known by in the registry, so they have to stay the
    // same if a member is renamed.
    reg.Add<CameraStacker>("CameraStacker", "Tovarin.Scripts.UIModule.Utilities.CameraStacker")
        .Base<Component>()
        .Field("isBaseCameraStack", &CameraStacker::isBaseCameraStack)
        .Field("orderInCameraStack", &CameraStacker::orderInCameraStack);
}

}  // namespace Tovarin::Scripts::UIModule::Utilities
