#pragma once
// SwipeManager: turns a drag of the primary pointer (touch or mouse) into a Swipe. A drag is
// measured from pointer down to pointer up in centimetres (screen DPI, 72 when it reports 0,
// divided by 2.54); one shorter than minSwipeLength (0.5 cm) is no swipe. Its direction is the
// first CardinalDirection whose dot product with the unit drag exceeds 0.906 over the eight
// directions (useEightDirections), else 0.5 over the four straight ones; up is up on screen.
// A swipe is published to OnSwipeDetected (direction, drag in centimetres) and answered by the
// static queries for the rest of that frame. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Tovarin::Scripts::Utilities::Extension {

enum class Swipe {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    UpLeft = 5,
    UpRight = 6,
    DownLeft = 7,
    DownRight = 8
};

struct CardinalDirection {
    static constexpr float kDiagonal = 0.70710678f;
    static constexpr Platform::Vector2 Up{0, 1};
    static constexpr Platform::Vector2 Down{0, -1};
    static constexpr Platform::Vector2 Right{1, 0};
    static constexpr Platform::Vector2 Left{-1, 0};
    static constexpr Platform::Vector2 UpRight{kDiagonal, kDiagonal};
    static constexpr Platform::Vector2 UpLeft{-kDiagonal, kDiagonal};
    static constexpr Platform::Vector2 DownRight{kDiagonal, -kDiagonal};
    static constexpr Platform::Vector2 DownLeft{-kDiagonal, -kDiagonal};
};

class SwipeManager : public Platform::Component {
public:
    float minSwipeLength = 0.5f;
    bool useEightDirections = false;

    static Platform::Event<Swipe, Platform::Vector2>& OnSwipeDetected();
    // The swipe of this frame (None when there is none).
    static Swipe SwipeDirection();
    static bool IsSwiping(Swipe swipe) { return SwipeDirection() == swipe; }
    static bool IsSwipingUp() { return IsSwiping(Swipe::Up); }
    static bool IsSwipingDown() { return IsSwiping(Swipe::Down); }
    static bool IsSwipingLeft() { return IsSwiping(Swipe::Left); }
    static bool IsSwipingRight() { return IsSwiping(Swipe::Right); }
    static bool IsSwipingUpLeft() { return IsSwiping(Swipe::UpLeft); }
    static bool IsSwipingUpRight() { return IsSwiping(Swipe::UpRight); }
    static bool IsSwipingDownLeft() { return IsSwiping(Swipe::DownLeft); }
    static bool IsSwipingDownRight() { return IsSwiping(Swipe::DownRight); }

    // The direction of a drag (y up), by the rule above; None for a zero drag.
    static Swipe DirectionOf(Platform::Vector2 drag, bool eightDirections);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Vector2 start_;
    bool tracking_ = false;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
