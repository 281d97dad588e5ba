/*
 * Computes eased fractions for the tween curves and converts Ease and LoopType values to and from
 * text. EaseValue divides time by duration once and picks a formula by ease; the bounce, elastic
 * and flash branches leave their shared arithmetic to helpers in the anonymous namespace. A flash
 * branch has SplitFlash find the current step, shapes the fraction inside that step, then lets
 * WeightedFlash scale it. Printing and parsing an ease use the same name table, so a valid ease
 * survives the round trip. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Indexed by the numeric value of Ease, so the order must match the enum: entry 6 is OutQuad
// because Ease::OutQuad is 6. A name out of place would break ToString and TryParseEase without a
// compile error.
constexpr std::array<std::string_view, kEaseCount> kEaseNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

// Four parabolas of equal steepness. 7.5625 is 2.75 squared, so the first arc reaches 1 at t =
// 1/2.75. Each later arc is centred by the subtraction and lifted by its constant, which is its
// lowest value. The last one ends at 7.5625 * (0.125/2.75)^2 + 0.984375 = 1.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Phase offset of the elastic sine for a given amplitude; amplitudes below 1 are raised to 1.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference, so the caller's amp is raised as well and the wave uses the
    // value the shift was made for. asin needs an argument of at most 1; at amplitude 1 both paths
    // agree, since asin(1) is a quarter turn and gives period / 4.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

// The Flash family splits the duration into `flashes` steps that alternate direction; the
// period weighs the steps so later (period > 0) or earlier (period < 0) flashes shrink.
float WeightedFlash(float flashes, float period, int stepIndex, float dir, float res) {
    float easedRes = 0.0f;
    float finalDecimals = 0.0f;
    const int wholeFlashes = static_cast<int>(flashes);
    // Gives the rise and fall of one flash the same weight. With 4 flashes, steps 1 and 2 both
    // count as 2, and steps 3 and 4 both as 4. With 5, step 1 stands alone, then 2 and 3 count as
    // 3, and 4 and 5 as 5.
    if (dir > 0 && wholeFlashes % 2 == 0) {
        ++stepIndex;
    } else if (dir < 0 && wholeFlashes % 2 != 0) {
        ++stepIndex;
    }
    if (period > 0) {
        const float truncated = std::trunc(flashes);
        finalDecimals = flashes - truncated;
        // For a whole odd count the fraction 0 becomes 1, so the added base climbs with the step
        // index: with 5 flashes it is 1/5 in step 1 and 5/5 in step 5, which holds the end at 1. A
        // whole even count adds nothing.
        if (std::fmod(truncated, 2.0f) > 0) finalDecimals = 1.0f - finalDecimals;
        finalDecimals = finalDecimals * static_cast<float>(stepIndex) / flashes;
        easedRes = res * (flashes - static_cast<float>(stepIndex)) / flashes;
    } else if (period < 0) {
        period = -period;
        easedRes = res * static_cast<float>(stepIndex) / flashes;
    }
    // Blends from the plain value towards the weighted one by the size of the period. With period
    // 0 both easedRes and finalDecimals are left out, so res passes through unchanged apart from
    // the cap at 1.
    res += (easedRes - res) * period + finalDecimals;
    return res > 1.0f ? 1.0f : res;
}

struct FlashStep {
    int index;
    float dir;
    float local;  // position inside the step, already mirrored for backward steps
    float stepDuration;
};

FlashStep SplitFlash(float time, float duration, float flashes) {
    FlashStep s;
    // Steps count from 1, and a time exactly on a border belongs to the step that ends there. Time
    // 0 gives index 0, which is treated as a backward step and still works out to local 0.
    s.index = static_cast<int>(std::ceil(time / duration * flashes));
    s.stepDuration = duration / flashes;
    time -= s.stepDuration * static_cast<float>(s.index - 1);
    s.dir = (s.index % 2 != 0) ? 1.0f : -1.0f;
    if (s.dir < 0) time -= s.stepDuration;
    s.local = time * s.dir;
    return s;
}

}  // namespace

float EaseValue(Ease ease, float time, float duration, float amp, float period) {
    // Comes before the division, so a zero duration never divides. Time itself is not clamped
    // here; the formulas take whatever t the caller's time produces.
    if (duration <= 0.0f) return 1.0f;
    const float t = time / duration;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            // The second half restarts u at 0, where the formula gives 0.5 and so meets the first
            // half. For t = 0.75, u is 0.5 and the result is -0.5 * (-0.75 - 1) = 0.875.
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            // Here u runs from -1 to 0, so the cube mirrors the first half and 2 lifts it into
            // place: t = 0.75 gives u = -0.5 and 0.5 * (-0.125 + 2) = 0.9375. The quart and quint
            // versions shift u the same way.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            // The power never reaches 0: at t = 0 it would give 2^-10, about 0.001. The exact test
            // makes the curve start at 0, and OutExpo and InOutExpo pin their ends for the same
            // reason.
            return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return time >= duration ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            if (time == 0.0f) return 0.0f;
            if (time >= duration) return 1.0f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case Ease::InCirc:
            // The max keeps the root's argument from going negative when t is slightly past 1,
            // which would give NaN. The other circular curves are guarded alike.
            return -(std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: {
            if (time == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            // The period is in the same unit as duration, because the sine below works on u *
            // duration rather than on a fraction. Replacing 0 here also avoids dividing by it.
            if (period == 0.0f) period = duration * 0.3f;
            const float s = ElasticShift(amp, period);
            const float u = t - 1.0f;
            return -(amp * std::pow(2.0f, 10.0f * u) *
                     std::sin((u * duration - s) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (time == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (period == 0.0f) period = duration * 0.3f;
            const float s = ElasticShift(amp, period);
            return amp * std::pow(2.0f, -10.0f * t) *
                       std::sin((t * duration - s) * kTwoPi / period) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            if (time == 0.0f) return 0.0f;
            float u = time / (duration * 0.5f);
            if (u >= 2.0f) return 1.0f;
            if (period == 0.0f) period = duration * (0.3f * 1.5f);
            const float s = ElasticShift(amp, period);
            // Moves u from 0..2 to -1..1, with the halves meeting at 0. There amp * sin(-s *
            // kTwoPi / period) is -1, so both formulas give 0.5.
            u -= 1.0f;
            if (u < 0.0f) {
                return -0.5f * (amp * std::pow(2.0f, 10.0f * u) *
                                std::sin((u * duration - s) * kTwoPi / period));
            }
            return amp * std::pow(2.0f, -10.0f * u) *
                       std::sin((u * duration - s) * kTwoPi / period) * 0.5f +
                   1.0f;
        }
        case Ease::InBack:
            // Negative while t is below amp / (amp + 1). With the default 1.70158 that is up to
            // about 0.63, and the lowest value is about -0.1.
            return t * t * ((amp + 1.0f) * t - amp);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((amp + 1.0f) * u + amp) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the swing. With amp 1.70158, s is
            // about 2.595 and each half still overshoots by about 0.1.
            const float s = amp * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            // Bounce-in is bounce-out turned round in both time and value, so the small bounces
            // come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case Ease::Flash: {
            // For the flash curves amp is the number of flashes. Zero or less would break the
            // division in SplitFlash, so the curve falls back to linear.
            if (amp <= 0.0f) return t;
            const FlashStep s = SplitFlash(time, duration, amp);
            return WeightedFlash(amp, period, s.index, s.dir, s.local / s.stepDuration);
        }
        case Ease::InFlash: {
            if (amp <= 0.0f) return t;
            const FlashStep s = SplitFlash(time, duration, amp);
            const float u = s.local / s.stepDuration;
            return WeightedFlash(amp, period, s.index, s.dir, u * u);
        }
        case Ease::OutFlash: {
            if (amp <= 0.0f) return t;
            const FlashStep s = SplitFlash(time, duration, amp);
            const float u = s.local / s.stepDuration;
            return WeightedFlash(amp, period, s.index, s.dir, -u * (u - 2.0f));
        }
        case Ease::InOutFlash: {
            if (amp <= 0.0f) return t;
            const FlashStep s = SplitFlash(time, duration, amp);
            // Dividing by half a step makes u run from 0 to 2, so each step gets its own complete
            // InOutQuad shape.
            float u = s.local / (s.stepDuration * 0.5f);
            float res;
            if (u < 1.0f) {
                res = 0.5f * u * u;
            } else {
                u -= 1.0f;
                res = -0.5f * (u * (u - 2.0f) - 1.0f);
            }
            return WeightedFlash(amp, period, s.index, s.dir, res);
        }
    }
    // Reached only by a number cast to Ease that matches no enumerator; it plays as linear.
    return t;
}

std::string_view ToString(Ease ease) {
    const int i = static_cast<int>(ease);
    return (i >= 0 && i < kEaseCount) ? kEaseNames[static_cast<size_t>(i)] : "Unknown";
}

std::string_view ToString(LoopType type) {
    switch (type) {
        case LoopType::Restart:
            return "Restart";
        case LoopType::Yoyo:
            return "Yoyo";
        case LoopType::Incremental:
            return "Incremental";
    }
    return "Unknown";
}

namespace {
std::optional<int> ParseDigits(std::string_view text) {
    // Three digits at most keeps the value within 999, so from_chars cannot overflow and its
    // result needs no check. Signs and spaces are refused, while leading zeros pass: "007" gives
    // 7.
    if (text.empty() || text.size() > 3) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
}  // namespace

std::optional<Ease> TryParseEase(std::string_view text) {
    // Text that parses as a number is never tried as a name, so "36" gives nullopt at once. "0"
    // and "Unset" give Ease::Unset, a real value that differs from nullopt.
    if (auto n = ParseDigits(text)) {
        if (*n < kEaseCount) return static_cast<Ease>(*n);
        return std::nullopt;
    }
    for (int i = 0; i < kEaseCount; ++i)
        if (kEaseNames[static_cast<size_t>(i)] == text) return static_cast<Ease>(i);
    return std::nullopt;
}

std::optional<LoopType> TryParseLoopType(std::string_view text) {
    if (auto n = ParseDigits(text)) {
        // No lower bound is needed, since ParseDigits accepts no minus sign.
        if (*n <= 2) return static_cast<LoopType>(*n);
        return std::nullopt;
    }
    for (LoopType t : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental})
        if (ToString(t) == text) return t;
    return std::nullopt;
}

}  // namespace Platform
