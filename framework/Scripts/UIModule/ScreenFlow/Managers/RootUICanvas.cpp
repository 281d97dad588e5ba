/*
 * Holds the scene's parent transforms for shown, closed and overlay views, and registers the
 * component so that its fields can be filled from serialized data. Awake completes whatever was
 * left unset.
 */
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

void RootUICanvas::Awake() {
    // Each root falls back on its own: with only the overlay root assigned, shown and closed views
    // both go under this object. The camera gets no fallback and may stay null.
    if (!rootUIShowTransform) rootUIShowTransform = GetTransform();
    if (!rootUIClosedTransform) rootUIClosedTransform = GetTransform();
    if (!rootUIOverlayTransform) rootUIOverlayTransform = GetTransform();
}

// The string names are the keys for the fields, so renaming a member here must leave its string
// matching the existing data.
RP_REGISTRATION(UIModule, RootUICanvas) {
    registry
        .Add<RootUICanvas>("RootUICanvas",
                           "Tovarin.Scripts.UIModule.ScreenFlow.Managers.RootUICanvas")
        .Base<Platform::Component>()
        .Field("rootUIShowTransform", &RootUICanvas::rootUIShowTransform)
        .Field("rootUIClosedTransform", &RootUICanvas::rootUIClosedTransform)
        .Field("rootUIOverlayTransform", &RootUICanvas::rootUIOverlayTransform)
        .Field("uiCamera", &RootUICanvas::uiCamera);
    // Fields of this type take prefab references.
    Platform::PrefabReferences::Register<RootUICanvas>("RootUICanvas");
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
