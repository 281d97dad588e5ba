/*
 * Gathers static helpers for logging, random points, conversion between world, screen and local
 * positions, and camera setup. The logging helpers prefer the log service of the current container
 * and fall back to the console. The random helpers share one engine, and the random point in a
 * rectangle goes to screen space and back through the two conversion methods, which must stay
 * inverse to each other. The only other shared state is the canvas size, kept after its first
 * successful lookup.
 */
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"

#include <cmath>

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/core/Console.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vesperin::Scripts::Extension {

using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

// Zero means not looked up yet. Once filled by GetUIPositionFromWorldPosition it is reused for
// later calls, even with another canvas.
Platform::Vector2 FeatureExtension::canvasSize{0, 0};

namespace {
std::shared_ptr<ILogService> CurrentLog() {
    auto* container =
        Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::GetCurrentContainer();
    return container ? container->TryResolve<ILogService>() : nullptr;
}

// Accepts the bounds in either order, since the standard distribution requires the lower one
// first: 5 and 2 draw from 2 up to 5. Equal bounds return that value without using the engine.
float Uniform(float a, float b) {
    if (b < a) std::swap(a, b);
    std::uniform_real_distribution<float> d(a, b);
    return a == b ? a : d(FeatureExtension::RandomEngine());
}
}  // namespace

// Seeded once, on first use. The reference lets a caller reseed it to get a repeatable sequence.
std::mt19937& FeatureExtension::RandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void FeatureExtension::Log(std::string_view message) {
    if (auto log = CurrentLog()) {
        log->Log(message, LogLevel::LOG);
    } else {
        Platform::Console::Log(message);
    }
}

void FeatureExtension::LogColor(std::string_view message, Platform::Color color) {
    if (auto log = CurrentLog()) {
        log->LogWithColor(message, color);
    } else {
        // The console fallback takes text only, so the color is dropped.
        Platform::Console::Log(message);
    }
}

Platform::Color FeatureExtension::TryGetColorFromString(std::string_view colorString) {
    Platform::Color c;
    if (Platform::Text::ParseColor(colorString, c)) return c;
    // Unreadable text gives opaque white, not whatever the failed parse left in c.
    return Platform::Color(1, 1, 1, 1);
}

bool FeatureExtension::HasInternetConnection() {
    return Platform::Device::InternetReachability() != Platform::NetworkReachability::NotReachable;
}

Platform::Vector3 FeatureExtension::RandomPointInBounds(const Bounds& box) {
    return {Uniform(box.min.x, box.max.x), Uniform(box.min.y, box.max.y),
            Uniform(box.min.z, box.max.z)};
}

// Only x and y are random; z is the middle of the box, so depths 2 and 6 give 4.
Platform::Vector3 FeatureExtension::Random2DPointInBounds(const Bounds& box) {
    return {Uniform(box.min.x, box.max.x), Uniform(box.min.y, box.max.y),
            (box.min.z + box.max.z) * 0.5f};
}

namespace {
// The root canvas above `t` and its pixels per canvas unit (1 without a canvas).
Platform::Canvas* RootCanvasOf(const Platform::Transform& t) {
    auto* canvas = t.GetGameObject()->GetComponentInParent<Platform::Canvas>(true);
    return canvas ? canvas->RootCanvas() : nullptr;
}
}  // namespace

// A given camera decides alone; otherwise the root canvas does, and without a canvas world units
// count as pixels. In the last two cases y is flipped, because screen y grows downwards from the
// top.
Platform::Vector2 FeatureExtension::WorldToScreenPoint(const Platform::Transform& reference,
                                                       Platform::Vector3 world,
                                                       const Platform::Camera* camera) {
    if (camera) {
        const Platform::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Platform::Canvas* canvas = RootCanvasOf(reference);
    if (!canvas) return {world.x, static_cast<float>(Platform::Screen::Height()) - world.y};
    float scale = canvas->ScaleFactor();
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0)) scale = 1;
    const Platform::Rect area = canvas->GetRectTransform()->GetRect();
    const Platform::Vector3 c = canvas->GetTransform()->InverseTransformPoint(world);
    // With a left edge of -400, a top edge of 300 and a scale of 2, the canvas point (0, 0)
    // becomes (800, 600).
    return {(c.x - area.x) * scale, (area.YMax() - c.y) * scale};
}

Platform::Vector2 FeatureExtension::ScreenPointToLocalPoint(const Platform::Transform& rect,
                                                            Platform::Vector2 screen,
                                                            const Platform::Camera* camera) {
    Platform::Vector3 world;
    if (camera) {
        // The distance along z from camera to rectangle places the unprojected point at the
        // rectangle's depth; this presumes a camera looking along z.
        const float depth = rect.Position().z - camera->GetTransform()->Position().z;
        world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    } else if (Platform::Canvas* canvas = RootCanvasOf(rect)) {
        float scale = canvas->ScaleFactor();
        if (!(scale > 0)) scale = 1;
        const Platform::Rect area = canvas->GetRectTransform()->GetRect();
        // Undoes the canvas case of WorldToScreenPoint: (800, 600) at scale 2 gives -400 + 400 and
        // 300 - 300, back to (0, 0).
        world = canvas->GetTransform()->TransformPoint(
            {area.x + screen.x / scale, area.YMax() - screen.y / scale, 0});
    } else {
        world = {screen.x, static_cast<float>(Platform::Screen::Height()) - screen.y, 0};
    }
    const Platform::Vector3 local = rect.InverseTransformPoint(world);
    return {local.x, local.y};
}

Platform::Vector2 FeatureExtension::GetRandomPointInRectTransform(
    const Platform::RectTransform& rect, const Platform::Camera* uiCamera) {
    const auto corners = rect.GetWorldCorners();
    const Platform::Transform& t = *rect.GetTransform();
    // Corners 0 and 2 lie diagonally opposite and so span both axes. The y flip can reverse their
    // order, which Uniform tolerates.
    const Platform::Vector2 a = WorldToScreenPoint(t, corners[0], uiCamera);
    const Platform::Vector2 b = WorldToScreenPoint(t, corners[2], uiCamera);
    const Platform::Vector2 screen(Uniform(a.x, b.x), Uniform(a.y, b.y));
    return ScreenPointToLocalPoint(t, screen, uiCamera);
}

Platform::Vector3 FeatureExtension::GetUIPositionFromWorldPosition(
    Platform::Transform& rootUIShow, const Platform::Camera& mainCam, Platform::Camera& uiCamera,
    Platform::Vector3 worldPosition) {
    // Changes the caller's UI camera for good, and must precede the conversions below, which go
    // through that camera.
    uiCamera.SetOrthographicSize(mainCam.OrthographicSize());
    // The squared length is tested against a tiny limit; while no scaler is found the size stays
    // zero and the next call tries again.
    if (canvasSize.x * canvasSize.x + canvasSize.y * canvasSize.y < 1e-10f) {
        if (auto* scaler =
                rootUIShow.GetGameObject()->GetComponentInParent<Platform::CanvasScaler>(true))
            canvasSize = scaler->referenceResolution;
    }
    const Platform::Vector2 screen = WorldToScreenPoint(rootUIShow, worldPosition, &uiCamera);
    const Platform::Vector2 p = ScreenPointToLocalPoint(rootUIShow, screen, &uiCamera);
    const float k = mainCam.OrthographicSize() / uiCamera.OrthographicSize();
    const Platform::Vector3 ui = uiCamera.GetTransform()->Position();
    const Platform::Vector3 main = mainCam.GetTransform()->Position();
    const Platform::Vector2 d(ui.x - main.x, ui.y - main.y);
    // The cameras' offset is added at a tenth of the canvas size per unit: with k at 1, width
    // 1080, d.x of 1 and p.x of 20, x is 20 + 108 = 128.
    return {p.x / k + canvasSize.x / 10 * d.x * k, p.y / k + canvasSize.y / 10 * d.y * k, 0};
}

Platform::Vector3 FeatureExtension::GetRealRotationFromInSpector(
    const Platform::Transform& transform) {
    const Platform::Vector3 e = transform.EulerAngles();
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        // fmod keeps the sign of its input, so -10 has to be lifted to 350.
        return a < 0 ? a + 360.0f : a;
    };
    const float a = wrap(e.x);
    float x = a;
    const Platform::Vector3 up = transform.Up();
    // The direction of the up vector tells apart poses that share the same x angle.
    const bool upwards = up.y >= 0;  // dot with world up
    if (upwards) {
        // Upright, 350 becomes -10, while angles below 270 stay as they are.
        if (a >= 270) x = a - 360;
    } else if (a >= 270 || a <= 90) {
        // Upside down, 30 becomes 150 and 300 becomes -120; angles between 90 and 270 are kept.
        x = 180 - a;
    }
    float y = wrap(e.y), z = wrap(e.z);
    // Brings y and z into the range above -180 up to 180: 270 becomes -90, and 180 itself stays.
    if (y > 180) y -= 360;
    if (z > 180) z -= 360;
    return {x, y, z};
}

void FeatureExtension::AutoSizeCameraOrthographicSize(Platform::Camera& camera, float mapWidth,
                                                      float mapHeight, float ratioCamera) {
    // Adds two units to each dimension, a margin of one unit on every side of a centred map.
    const float w = mapWidth + 2, h = mapHeight + 2;
    const float r = static_cast<float>(Platform::Screen::Width()) /
                    static_cast<float>(std::max(1, Platform::Screen::Height()));
    // A screen at least as wide in proportion as the map is limited by height, a narrower one by
    // width. For an 8 by 18 map and ratioCamera 2, w / h is 0.5: a 1080 by 1920 screen gives 20 /
    // 2 = 10, while 1080 by 2400 gives 10 / 2 / 0.45, about 11.1.
    camera.SetOrthographicSize(r >= w / h ? h / ratioCamera : w / ratioCamera / r);
}

}  // namespace Vesperin::Scripts::Extension
