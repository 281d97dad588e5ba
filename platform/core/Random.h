#pragma once
// The engine's shared random-number generator: one seedable state for the whole process,
// guarded by a lock. Integer ranges include the minimum and exclude the maximum; float ranges
// include both ends. A minimum that is not below the maximum gives the minimum.
//
// Tests replace the draws with SetSource (a null source restores the generator), so code that
// picks at random can be driven to exact values.
#include <cstdint>
#include <memory>

namespace Platform {

class Random {
public:
    // Stands in for the generator (tests).
    class ISource {
    public:
        virtual ~ISource() = default;
        virtual int Range(int minInclusive, int maxExclusive) = 0;
        virtual float Range(float minInclusive, float maxInclusive) = 0;
    };

    // Restarts the generator from `seed`: the same seed gives the same draws.
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value() { return Range(0.0f, 1.0f); }

    static void SetSource(std::shared_ptr<ISource> source);
};

}  // namespace Platform
