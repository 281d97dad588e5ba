#pragma once
// RootUICanvas: the component on a scene's UI canvas that names its three roots: where open
// views go (show), where closed views rest (closed) and where overlay popups go (overlay), and
// the camera that renders the UI. Each root left unset becomes the canvas's own transform when
// the component awakes. The scene's installer (BaseSceneInstaller) hands them to the screen
// manager. Registered as "RootUICanvas" with those four fields for prefabs.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Platform {
class Camera;
class Registry;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class RootUICanvas : public Platform::Component {
public:
    Platform::Handle<Platform::Transform> rootUIShowTransform;
    Platform::Handle<Platform::Transform> rootUIClosedTransform;
    Platform::Handle<Platform::Transform> rootUIOverlayTransform;
    Platform::Handle<Platform::Camera> uiCamera;

    Platform::Transform* RootUIShowTransform() const { return rootUIShowTransform.Get(); }
    Platform::Transform* RootUIClosedTransform() const { return rootUIClosedTransform.Get(); }
    Platform::Transform* RootUIOverlayTransform() const { return rootUIOverlayTransform.Get(); }
    Platform::Camera* UICamera() const { return uiCamera.Get(); }

protected:
    void Awake() override;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
