#pragma once
// Easing curves of the tween engine.
//
// Ease numbers are stable (content and level rows store them): Unset 0 ... InOutFlash 35.
// Unset stands for the manager's default ease (OutQuad unless changed). EaseValue maps the
// elapsed time of one cycle to an eased fraction: 0 at the start, 1 at the end for every curve
// except the Flash family, whose end depends on the number of flashes (odd counts end at 1, even
// counts back at 0). Back and Elastic overshoot outside [0, 1] by design.
//
// Parameters, as in the classic curve formulas:
// - Back: overshoot (default 1.70158) sets how far the curve swings past its ends.
// - Elastic: amplitude (values below 1 act as 1) and period (0 = 0.3 of the duration;
//   0.45 of the duration for InOutElastic).
// - Flash: the overshoot is the number of flashes; the period (-1..1) weighs the flashes
//   (0 = all equal, positive = fading out, negative = fading in).
//
// Pure functions; no call throws.
#include <optional>
#include <string_view>

namespace Platform {

enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;
inline constexpr float kDefaultOvershoot = 1.70158f;

// How a looping tween begins each new cycle.
enum class LoopType {
    Restart = 0,      // jump back to the start value
    Yoyo = 1,         // play the cycle backwards (the ease mirrored in time)
    Incremental = 2,  // continue from the end: each cycle adds the change once more
};

// Eased fraction at `time` of a cycle lasting `duration` seconds. A zero or negative duration
// gives 1. Unset is evaluated as OutQuad here (the manager substitutes its own default first).
float EaseValue(Ease ease, float time, float duration,
                float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// Same on a normalised time (duration 1).
inline float EaseValue(Ease ease, float t) {
    return EaseValue(ease, t, 1.0f);
}

// The ease's name as written in the enum ("InOutFlash"); "Unknown" outside the range.
std::string_view ToString(Ease ease);
std::string_view ToString(LoopType type);

// Accepts an ease name (case-sensitive, "OutBounce") or its number as plain decimal digits
// ("30"); anything else gives nullopt.
std::optional<Ease> TryParseEase(std::string_view text);
// Accepts "Restart", "Yoyo", "Incremental" or "0", "1", "2".
std::optional<LoopType> TryParseLoopType(std::string_view text);

}  // namespace Platform
