#pragma once
// CameraStacker: one base camera per scene; the other stackers register on it, ordered by
// orderInCameraStack (ties keep scene order). Only the base may update the stack; any other
// stacker asked to fails with InvalidOperationError. A disabled base unregisters and empties
// the list; disabled non-base stackers stay listed.
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {
class Camera;
}

namespace Tovarin::Scripts::UIModule::Utilities {

class CameraStacker : public Platform::Component {
public:
    Platform::Camera* curCamera = nullptr;
    bool isBaseCameraStack = false;
    int orderInCameraStack = 0;

    static CameraStacker* BaseCamera() { return baseCamera_; }
    static std::vector<CameraStacker*>& CameraStackers();

    void UpdateCameraStack();
    void AddToCameraStack(CameraStacker* cameraStacker);
    void UpdateCameraStackInternal();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RequireBase() const;
    static inline CameraStacker* baseCamera_ = nullptr;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities
