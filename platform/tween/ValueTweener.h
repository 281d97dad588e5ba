#pragma once
// Internal: a tween of one value reached through a getter and a setter. Any T with T + T,
// T - T and T * float works (float, Vector2, Vector3, Color); int is interpolated in double
// and rounded. The start value is read from the getter when the tween starts (after its
// delay), unless an explicit start was given.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/tween/TweenNode.h"

namespace Platform::TweenDetail {

template <class T>
struct TweenValueTraits {
    static T Combine(const T& start, const T& change, double factor) {
        return start + change * static_cast<float>(factor);
    }
};

template <>
struct TweenValueTraits<int> {
    static int Combine(int start, int change, double factor) {
        return static_cast<int>(std::lround(static_cast<double>(start) + change * factor));
    }
};

template <class T>
class ValueTweener final : public TweenNode {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                 double duration)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          endValue_(endValue),
          duration_(duration > 0 ? duration : 0) {}

    void SetStart(T from) { from_ = from; }
    // Rewrites the end once the start is known (rotations taking the short way round).
    void SetEndAdjust(std::function<T(const T& start, const T& end)> fn) {
        endAdjust_ = std::move(fn);
    }

    double CycleDuration() const override { return duration_; }

    void Goto(double pos) override {
        const double full = FullDuration();
        if (pos > full) pos = full;
        if (pos < 0) pos = 0;
        if (!started) {
            if (!CheckTarget()) return;
            Startup();
        }
        const std::int64_t before = completedLoops;
        std::int64_t cycle;
        double cyclePos;
        if (duration_ <= 0) {
            // Zero-length cycles: endless ones advance one cycle per step, finite ones all at once.
            if (loops < 0) {
                cycle = completedLoops;
                completedLoops += 1;
            } else {
                cycle = loops - 1;
                completedLoops = loops;
            }
            cyclePos = 0;
        } else if (pos >= full) {
            cycle = loops - 1;
            cyclePos = duration_;
            completedLoops = loops;
        } else {
            cycle = static_cast<std::int64_t>(std::floor(pos / duration_));
            cyclePos = pos - static_cast<double>(cycle) * duration_;
            completedLoops = cycle;
        }
        position = pos;
        Render(cycle, cyclePos);
        if (Halted()) return;
        FireProgress(before);
    }

    void Rewind() override {
        position = 0;
        completedLoops = 0;
        complete = false;
        if (started && CheckTarget())
            setter_(TweenValueTraits<T>::Combine(start_, change_, cycleOffset));
    }

private:
    void Startup() {
        start_ = from_ ? *from_ : getter_();
        T end = relative ? start_ + endValue_ : endValue_;
        if (endAdjust_) end = endAdjust_(start_, end);
        change_ = end - start_;
        FireStartOnce();
    }

    void Render(std::int64_t cycle, double cyclePos) {
        if (!CheckTarget()) return;
        const bool backward = loopType == LoopType::Yoyo && (cycle % 2) != 0;
        double eased;
        if (duration_ <= 0) {
            eased = backward ? 0.0 : 1.0;
        } else {
            eased = Eased(backward ? duration_ - cyclePos : cyclePos, duration_);
        }
        double cycles = static_cast<double>(cycleOffset);
        if (loopType == LoopType::Incremental) cycles += static_cast<double>(cycle);
        setter_(TweenValueTraits<T>::Combine(start_, change_, cycles + eased));
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endValue_;
    std::optional<T> from_;
    std::function<T(const T&, const T&)> endAdjust_;
    T start_{};
    T change_{};
    double duration_;
};

}  // namespace Platform::TweenDetail
