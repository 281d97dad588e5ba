#pragma once
// Camera: an orthographic view of the 2D world (component).
//
// The camera looks down -z at its object's world (x, y); its rotation is ignored. The view
// is OrthographicSize world units from the centre to the top edge, and as wide as the aspect
// ratio of its pixel rectangle makes it. The pixel rectangle is the normalised viewport Rect
// (0..1, origin top-left) of the target: the camera's own target size when set (captures),
// else the Screen.
//
// Screen points are pixels of the target, origin top-left, y down (the pointer's
// convention). WorldToScreenPoint gives z = world z - camera z (the depth in front of the
// camera); ScreenToWorldPoint takes that depth back (z = camera z + screen z), so a point
// at depth d maps back to the plane at depth d, and the two are inverse.
//
// Rendering: the render system draws every enabled camera, by Depth (then enable order);
// each clears its pixel rectangle to BackgroundColor when ClearFlags is SolidColor, then
// draws the renderers whose object layer is in CullingMask.
//
// Main(): the first enabled camera tagged "MainCamera" (enable order), or nullptr.
// AllCameras(): enabled cameras in enable order. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    static Camera* Main();
    static const std::vector<Camera*>& AllCameras();

    // Half the view's height in world units; values <= 0 are refused (OutOfRangeError).
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size);
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color c) { backgroundColor = c; }
    LayerMask CullingMask() const { return {cullingMask}; }
    void SetCullingMask(LayerMask mask) { cullingMask = mask.value; }
    // Normalised viewport; clamped to the unit square when used.
    Rect ViewportRect() const { return rect; }
    void SetViewportRect(Rect r) { rect = r; }

    // Target size override (0 x 0 = the Screen).
    void SetTargetSize(int width, int height);
    int TargetWidth() const;
    int TargetHeight() const;

    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Pixels per world unit.
    float PixelsPerUnit() const;
    // World rectangle the camera sees (x, y = bottom-left).
    Rect WorldRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport points are normalised (0..1) over the pixel rectangle, origin bottom-left.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // Fields (registered under these names).
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Rect rect{0, 0, 1, 1};
    float depth = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace Platform
