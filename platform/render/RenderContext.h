#pragma once
// RenderContext: what a renderer component gets while one camera draws the world: the
// backend, the camera and its mapping from world to target pixels. Valid only during the
// Render call it is given to.
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/IRenderer.h"

namespace Platform {

struct RenderContext {
    IRenderer& renderer;
    const Camera& camera;
    Rect pixelRect;           // the camera's pixels in the target
    float pixelsPerUnit = 1;  // target pixels per world unit
    Vector3 cameraPosition;
    float time = 0;  // scaled seconds since start (material effects)

    Vector2 ToScreen(Vector3 world) const {
        return {
            pixelRect.x + pixelRect.width * 0.5f + (world.x - cameraPosition.x) * pixelsPerUnit,
            pixelRect.y + pixelRect.height * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
    float ToPixels(float worldLength) const { return worldLength * pixelsPerUnit; }
    // Whether a screen circle touches the camera's pixels (cheap culling).
    bool Visible(Vector2 screenCenter, float screenRadius) const {
        return screenCenter.x + screenRadius >= pixelRect.x &&
               screenCenter.x - screenRadius <= pixelRect.XMax() &&
               screenCenter.y + screenRadius >= pixelRect.y &&
               screenCenter.y - screenRadius <= pixelRect.YMax();
    }
};

}  // namespace Platform
