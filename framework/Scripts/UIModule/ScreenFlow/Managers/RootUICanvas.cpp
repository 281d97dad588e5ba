#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"

#include "platform/core/Registry.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

void RootUICanvas::Awake() {
    if (!rootUIShowTransform) rootUIShowTransform = GetTransform();
    if (!rootUIClosedTransform) rootUIClosedTransform = GetTransform();
    if (!rootUIOverlayTransform) rootUIOverlayTransform = GetTransform();
}

void RootUICanvas::Register(Platform::Registry& registry) {
    registry
        .Add<RootUICanvas>("RootUICanvas",
                           "Tovarin.Scripts.UIModule.ScreenFlow.Managers.RootUICanvas")
        .Base<Platform::Component>()
        .Field("rootUIShowTransform", &RootUICanvas::rootUIShowTransform)
        .Field("rootUIClosedTransform", &RootUICanvas::rootUIClosedTransform)
        .Field("rootUIOverlayTransform", &RootUICanvas::rootUIOverlayTransform)
        .Field("uiCamera", &RootUICanvas::uiCamera);
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
