/*
 * Hands out random ints and floats from one process-wide engine behind a mutex. Range copies the
 * installed source pointer under the lock; with no source it draws from the engine before letting
 * go, otherwise it asks the source once the lock is released. InitState and SetSource change the
 * same shared state under the same lock.
 */
#include "platform/core/Random.h"

#include <mutex>
#include <random>

namespace Platform {

namespace {

struct State {
    std::mutex lock;
    std::mt19937 engine{std::random_device{}()};
    std::shared_ptr<Random::ISource> source;
};

State& Shared() {
    // Built on first use, so a call made during static initialisation finds it ready.
    static State state;
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    s.engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    State& s = Shared();
    std::shared_ptr<ISource> source;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        source = s.source;
        if (!source) {
            if (minInclusive >= maxExclusive) return minInclusive;
            // Widened so that the full int range does not overflow.
            std::uniform_int_distribution<std::int64_t> pick(
                minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
            return static_cast<int>(pick(s.engine));
        }
    }
    // Called outside the lock: std::mutex is not recursive, so a source that itself used Random
    // would deadlock. The bounds are passed on unchecked.
    return source->Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    State& s = Shared();
    std::shared_ptr<ISource> source;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        source = s.source;
        if (!source) {
            // Written as a negation so that a NaN bound also gives the minimum.
            if (!(minInclusive < maxInclusive)) return minInclusive;
            // 24 bits of the draw map onto the closed interval, so both ends can come out.
            const std::uint32_t bits = s.engine() >> 8;
            const double t = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1);
            const double span = static_cast<double>(maxInclusive) - minInclusive;
            const float v = static_cast<float>(minInclusive + t * span);
            // Guards the closed interval against rounding in the sum and the narrowing to float.
            return v > maxInclusive ? maxInclusive : v;
        }
    }
    return source->Range(minInclusive, maxInclusive);
}

void Random::SetSource(std::shared_ptr<ISource> source) {
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    s.source = std::move(source);
}

}  // namespace Platform
