/*
 * Update records where a press starts and, on release, converts the offset to centimetres,
 * classifies it through DirectionOf and publishes the result twice: in a static record stamped
 * with the frame number, and through the event. Both are shared by all instances. Code that polls
 * before Update has run in that frame gets None and misses the swipe, whereas event subscribers do
 * not depend on that order.
 */
#include "framework/Scripts/Utilities/Components/SwipeManager.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/device/Screen.h"
#include "platform/engine/Application.h"
#include "platform/input/PointerInput.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace {
struct Current {
    Swipe swipe = Swipe::None;
    // Minus one keeps the initial record from matching frame 0, which Frame() also gives without
    // an application.
    std::int64_t frame = -1;
};
Current& LastSwipe() {
    static Current current;
    return current;
}
std::int64_t Frame() {
    Platform::Application* app = Platform::Application::Current();
    return app ? app->FrameCount() : 0;
}
}  // namespace

Platform::Event<Swipe, Platform::Vector2>& SwipeManager::OnSwipeDetected() {
    static Platform::Event<Swipe, Platform::Vector2> event;
    return event;
}

Swipe SwipeManager::SwipeDirection() {
    const Current& last = LastSwipe();
    return last.frame == Frame() ? last.swipe : Swipe::None;
}

Swipe SwipeManager::DirectionOf(Platform::Vector2 drag, bool eightDirections) {
    if (drag.SqrMagnitude() == 0) return Swipe::None;
    const Platform::Vector2 unit = drag.Normalized();
    using D = CardinalDirection;
    static constexpr std::array<std::pair<Swipe, Platform::Vector2>, 8> kEight{{
        {Swipe::Up, D::Up},
        {Swipe::Down, D::Down},
        {Swipe::Left, D::Left},
        {Swipe::Right, D::Right},
        {Swipe::UpLeft, D::UpLeft},
        {Swipe::UpRight, D::UpRight},
        {Swipe::DownLeft, D::DownLeft},
        {Swipe::DownRight, D::DownRight},
    }};
    // Sectors overlap, so table order decides: with four directions a drag of (1.5, 1) has unit
    // (0.83, 0.55), and Up wins at 0.55 although Right would score 0.83.
    const float threshold = eightDirections ? 0.906f : 0.5f;
    const size_t count = eightDirections ? 8 : 4;
    for (size_t i = 0; i < count; ++i) {
        if (Platform::Vector2::Dot(unit, kEight[i].second) > threshold) return kEight[i].first;
    }
    return Swipe::None;
}

void SwipeManager::Update() {
    Platform::PointerInput* input = Platform::PointerInput::Current();
    if (input == nullptr) return;
    if (input->GetPointerDown()) {
        start_ = input->PointerPosition();
        tracking_ = true;
    }
    // A release with no recorded press is ignored.
    if (!tracking_ || !input->GetPointerUp()) return;
    tracking_ = false;
    const Platform::Vector2 end = input->PointerPosition();
    // Screen pixels have y down; swipes have y up.
    const Platform::Vector2 pixels(end.x - start_.x, start_.y - end.y);
    float dpi = Platform::Screen::Dpi();
    if (dpi <= 0) dpi = 72.0f;
    // At 96 DPI this divides by about 37.8 pixels per centimetre, making the default minimum about
    // 19 pixels.
    const Platform::Vector2 centimetres = pixels / (dpi / 2.54f);
    if (centimetres.Magnitude() < minSwipeLength) return;
    const Swipe swipe = DirectionOf(centimetres, useEightDirections);
    if (swipe == Swipe::None) return;
    // Stored before the event fires so that handlers calling SwipeDirection() already see this
    // swipe.
    LastSwipe() = {swipe, Frame()};
    OnSwipeDetected().Invoke(swipe, centimetres);
}

void SwipeManager::OnDestroy() {
    tracking_ = false;
}

RP_REGISTRATION(Foundation, SwipeManager) {
    registry.Add<SwipeManager>("SwipeManager", "Tovarin.Scripts.Utilities.Extension.SwipeManager")
        .Base<Platform::Component>()
        .Field("minSwipeLength", &SwipeManager::minSwipeLength)
        .Field("useEightDirections", &SwipeManager::useEightDirections);
}

}  // namespace Tovarin::Scripts::Utilities::Extension
