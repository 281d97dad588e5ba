#pragma once
// FeatureScreenCaptureService: renders part of the world into a new texture through a camera of
// its own (a disabled camera on a persistent object named "CaptureCamera", made on first use),
// for snapshots such as the win popup's picture of the kill.
//
//   CaptureToTexture(cam, w, h, x, y)            around the screen point (x, y) of cam
//   CaptureToTextureWithWorldPos(cam, w, h, x, y, z)  around the world point (x, y); z unused
//   CaptureToFile(cam, w, h, x, y, path)         CaptureToTexture, then the PNG at path
//   ModifyCullingMask(names)                     the union of the named layers; an unknown name
//                                                logs "Layer '<name>' invalid." and is skipped
//   ModifyCullingMask(int)                       the value used as the mask itself
// The capture camera sits at the centre with cam's depth and an orthographic size of cam's size
// x h / cam's pixel height, so one captured pixel covers one screen pixel's worth of world. The
// texture is opaque (alpha 255) and belongs to the caller alone: the service keeps no reference
// to what it returns, so a snapshot is freed as soon as its last holder lets go. Without a
// render system a capture answers null. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Inject.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Camera;
class GameObject;
class Texture2D;
}  // namespace Platform

namespace Vesperin::Scripts::Services::ScreenCapture {

class FeatureScreenCaptureService {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inject = Platform::Deps<Platform::Optional<ILogService>>;

    explicit FeatureScreenCaptureService(std::shared_ptr<ILogService> logService = nullptr);
    ~FeatureScreenCaptureService();

    // Made on first use; null when it could not be made (no scene to put it in).
    Platform::Camera* CaptureCamera();

    std::shared_ptr<Platform::Texture2D> CaptureToTexture(Platform::Camera& mainCam, int width,
                                                          int height, float x, float y);
    std::shared_ptr<Platform::Texture2D> CaptureToTextureWithWorldPos(Platform::Camera& mainCam,
                                                                      int width, int height,
                                                                      float x, float y, float z);
    std::shared_ptr<Platform::Texture2D> CaptureToFile(Platform::Camera& mainCam, int width,
                                                       int height, float x, float y,
                                                       const std::filesystem::path& path);

    void ModifyCullingMask(const std::vector<std::string>& layerNames);
    void ModifyCullingMask(int layer);
    std::uint32_t CullingMask() const { return cullingMask_; }

private:
    std::shared_ptr<Platform::Texture2D> Capture(Platform::Camera& mainCam, int width, int height,
                                                 float cx, float cy);

    std::shared_ptr<ILogService> logService_;
    Platform::Handle<Platform::GameObject> cameraObj;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace Vesperin::Scripts::Services::ScreenCapture
