/*
 * Takes snapshots by placing a private camera over a point of the world, rendering it once into a
 * texture and handing that texture to the caller. The public capture methods differ in how they
 * find the centre and in whether a PNG is written; Capture does the shared work. The capture
 * camera is reached through a handle on every use, so it is made on demand. cullingMask_ outlives
 * that camera and is the master copy of the mask, which may therefore be set before any camera
 * exists.
 */
#include "features/Vesperin/Scripts/Services/ScreenCapture/FeatureScreenCaptureService.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

namespace Vesperin::Scripts::Services::ScreenCapture {

using Tovarin::Scripts::Utilities::LogService::LogLevel;

FeatureScreenCaptureService::FeatureScreenCaptureService(std::shared_ptr<ILogService> logService)
    : logService_(std::move(logService)) {}

FeatureScreenCaptureService::~FeatureScreenCaptureService() {
    // The camera object lives in the persistent scene, not in this service, so it has to be
    // destroyed explicitly. At shutdown the application may already be gone, and then Destroy is
    // not called.
    if (auto* obj = cameraObj.Get(); obj && Platform::Application::Current())
        Platform::Object::Destroy(obj);
}

Platform::Camera* FeatureScreenCaptureService::CaptureCamera() {
    if (auto* obj = cameraObj.Get()) return obj->GetComponent<Platform::Camera>();
    auto* app = Platform::Application::Current();
    Platform::Scene* persistent = app ? app->Scenes().PersistentScene() : nullptr;
    if (!persistent) return nullptr;
    auto* obj = Platform::GameObject::Create("CaptureCamera", persistent);
    auto* camera = obj->AddComponent<Platform::Camera>();
    // Renders only when asked.
    camera->SetEnabled(false);
    // Picks up a mask chosen through ModifyCullingMask before the camera was made.
    camera->SetCullingMask({cullingMask_});
    cameraObj = obj;
    return camera;
}

std::shared_ptr<Platform::Texture2D> FeatureScreenCaptureService::CaptureToTexture(
    Platform::Camera& mainCam, int width, int height, float x, float y) {
    // Only x and y of the converted point are used; Capture takes the depth from the main camera's
    // own position.
    Platform::Vector3 centre = mainCam.ScreenToWorldPoint({x, y, mainCam.nearClipPlane});
    return Capture(mainCam, width, height, centre.x, centre.y);
}

std::shared_ptr<Platform::Texture2D> FeatureScreenCaptureService::CaptureToTextureWithWorldPos(
    Platform::Camera& mainCam, int width, int height, float x, float y, float /*z*/) {
    return Capture(mainCam, width, height, x, y);
}

std::shared_ptr<Platform::Texture2D> FeatureScreenCaptureService::CaptureToFile(
    Platform::Camera& mainCam, int width, int height, float x, float y,
    const std::filesystem::path& path) {
    auto texture = CaptureToTexture(mainCam, width, height, x, y);
    // A capture that gave null writes no file, and the caller gets the null back.
    if (texture) texture->SavePng(path);
    return texture;
}

std::shared_ptr<Platform::Texture2D> FeatureScreenCaptureService::Capture(Platform::Camera& mainCam,
                                                                          int width, int height,
                                                                          float cx, float cy) {
    auto* render = Platform::RenderSystem::Current();
    Platform::Camera* camera = CaptureCamera();
    if (!render || !camera) return nullptr;
    const float mainZ = mainCam.GetTransform()->Position().z;
    camera->GetTransform()->SetPosition({cx, cy, mainZ});
    const int pixelHeight = mainCam.PixelHeight();
    // Scales the view with the picture's height. With a main size of 5, a pixel height of 1000 and
    // a height of 200, the size is 5 * 200 / 1000 = 1: a fifth of the pixels shows a fifth of the
    // world, at the same scale. A pixel height of 0 would divide by zero, so the main size is then
    // used unchanged.
    camera->SetOrthographicSize(pixelHeight > 0
                                    ? mainCam.OrthographicSize() * static_cast<float>(height) /
                                          static_cast<float>(pixelHeight)
                                    : mainCam.OrthographicSize());
    camera->SetCullingMask({cullingMask_});
    // Copied on every capture, because the main camera's colour may have changed since the last
    // one.
    camera->SetBackgroundColor(mainCam.BackgroundColor());
    std::shared_ptr<Platform::Texture2D> texture = render->Capture(*camera, width, height);
    // An RGB picture: nothing of it is see-through.
    auto& pixels = texture->MutablePixels();
    // Four bytes per pixel with alpha last, so the loop touches indices 3, 7, 11 and so on. It has
    // to finish before Apply, so that the applied pixels include the new alpha.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    texture->Apply();
    return texture;
}

void FeatureScreenCaptureService::ModifyCullingMask(const std::vector<std::string>& layerNames) {
    // Starts from no layers, so the names replace the earlier mask instead of adding to it. An
    // empty list, or one with unknown names only, leaves a mask of 0.
    std::uint32_t mask = 0;
    for (const auto& name : layerNames) {
        const int layer = Platform::LayerMask::NameToLayer(name);
        if (layer < 0) {
            if (logService_) logService_->Log("Layer '" + name + "' invalid.", LogLevel::LOG);
            continue;
        }
        mask |= Platform::LayerMask::Of(layer).value;
    }
    cullingMask_ = mask;
    if (auto* obj = cameraObj.Get()) obj->GetComponent<Platform::Camera>()->SetCullingMask({mask});
}

void FeatureScreenCaptureService::ModifyCullingMask(int layer) {
    // The number is a set of bits, not a layer index: 5 is binary 101 and selects bits 0 and 2,
    // not layer 5. -1 converts to 0xFFFFFFFF, the default mask with every bit set.
    cullingMask_ = static_cast<std::uint32_t>(layer);
    if (auto* obj = cameraObj.Get())
        obj->GetComponent<Platform::Camera>()->SetCullingMask({cullingMask_});
}

}  // namespace Vesperin::Scripts::Services::ScreenCapture
