/*
 * Keeps the list of enabled cameras and converts points between world, screen and viewport space.
 * The conversions rest on PixelRect, which places the viewport in the target, and on
 * PixelsPerUnit, one scale for both axes. World y grows upward and screen y downward, so y changes
 * sign on the way. OnEnable and OnDisable maintain the list that Main and AllCameras read.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

namespace {
std::vector<Camera*>& CameraList() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// Erasing here as well keeps a dangling pointer out of the list if the camera dies while still
// enabled; erasing an absent entry does nothing.
Camera::~Camera() {
    std::erase(CameraList(), this);
}

Camera* Camera::Main() {
    for (Camera* c : CameraList())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return CameraList();
}

void Camera::OnEnable() {
    auto& v = CameraList();
    // The search keeps a camera from being listed twice. One that was disabled goes back in at the
    // end, which changes its place in enable order.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
    std::erase(CameraList(), this);
}

void Camera::SetOrthographicSize(float size) {
    // Written as a negation so that NaN is refused too.
    if (!(size > 0)) throw OutOfRangeError("Orthographic size must be positive");
    orthographicSize = size;
}

void Camera::SetTargetSize(int width, int height) {
    // Negative sizes become 0, and each axis at 0 falls back to the Screen separately.
    targetWidth_ = std::max(0, width);
    targetHeight_ = std::max(0, height);
}

int Camera::TargetWidth() const {
    return targetWidth_ > 0 ? targetWidth_ : Screen::Width();
}
int Camera::TargetHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : Screen::Height();
}

Rect Camera::PixelRect() const {
    // Clamps the edges, not the size: x = -0.5 with width 1 covers 0 to 0.5 of the target. A
    // negative width or height collapses to zero instead of inverting the rectangle.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    return Rect::MinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::PixelWidth() const {
    return static_cast<int>(PixelRect().width + 0.5f);
}
int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().height + 0.5f);
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::PixelsPerUnit() const {
    // The public field can bypass the setter's check, so a tiny positive size stands in to avoid
    // dividing by zero.
    float size = orthographicSize > 0 ? orthographicSize : 1e-3f;
    return PixelRect().height / (2.0f * size);
}

Rect Camera::WorldRect() const {
    Vector3 c = GetTransform() ? GetTransform()->Position() : Vector3();
    float h = 2.0f * orthographicSize, w = h * Aspect();
    return Rect(c.x - w * 0.5f, c.y - h * 0.5f, w, h);
}

// With a 1920 x 1080 rectangle at the origin and size 5, the scale is 1080 / 10 = 108; a point one
// unit right of and above the camera lands at (1068, 432).
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 c = GetTransform() ? GetTransform()->Position() : Vector3();
    Rect px = PixelRect();
    float k = PixelsPerUnit();
    return {px.x + px.width * 0.5f + (world.x - c.x) * k,
            px.y + px.height * 0.5f - (world.y - c.y) * k, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 c = GetTransform() ? GetTransform()->Position() : Vector3();
    Rect px = PixelRect();
    float k = PixelsPerUnit();
    // A rectangle of zero height has no scale to invert, so the camera's own x and y are returned.
    if (k <= 0) return {c.x, c.y, c.z + screen.z};
    return {c.x + (screen.x - px.x - px.width * 0.5f) / k,
            c.y - (screen.y - px.y - px.height * 0.5f) / k, c.z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    Rect px = PixelRect();
    if (px.width <= 0 || px.height <= 0) return {0, 0, s.z};
    return {(s.x - px.x) / px.width, 1.0f - (s.y - px.y) / px.height, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Rect px = PixelRect();
    // Turns the bottom-left viewport origin back into top-left screen pixels, undoing the flip in
    // WorldToViewportPoint.
    return ScreenToWorldPoint({px.x + v.x * px.width, px.y + (1.0f - v.y) * px.height, v.z});
}

}  // namespace Platform
