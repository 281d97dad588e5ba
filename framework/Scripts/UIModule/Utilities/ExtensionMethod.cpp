/*
 * Stateless helpers for button listeners, box overlap and width copying.
 */
#include "framework/Scripts/UIModule/Utilities/ExtensionMethod.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Tovarin::Scripts::UIModule::Utilities {

void ExtensionMethod::OnRemoveButtonListener(Platform::Component& view) {
    for (Platform::Button* button : view.GetComponentsInChildren<Platform::Button>(false))
        button->OnClick().RemoveAllListeners();
}

bool ExtensionMethod::CheckObjectOnBound(const ScreenFlow::BaseScreen::View::BaseView*,
                                         const Bounds& bounds, const Bounds& g) {
    // Closed intervals: x ranges 0 to 1 and 1 to 2 meet at 1 and count as overlapping. Each box
    // needs min <= max on every axis, as nothing reorders them.
    return bounds.min.x <= g.max.x && g.min.x <= bounds.max.x && bounds.min.y <= g.max.y &&
           g.min.y <= bounds.max.y && bounds.min.z <= g.max.z && g.min.z <= bounds.max.z;
}

void ExtensionMethod::FillChildWidthWithParentWidth(const MVP::IUIPresenter*,
                                                    Platform::RectTransform& childRect,
                                                    const Platform::RectTransform& parentRect) {
    // A one-time copy: a later change of the parent's width needs another call. The presenter
    // argument is not read.
    childRect.SetSizeDelta({parentRect.GetRect().width, childRect.SizeDelta().y});
}

}  // namespace Tovarin::Scripts::UIModule::Utilities
