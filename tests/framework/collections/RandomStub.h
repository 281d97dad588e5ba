#pragma once
// Scripted random sources for the collection tests: the engine generator returns given draws
// (recording the ranges asked for) and the key source hands out given keys.
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/Extension/ListExtension.h"
#include "platform/core/Random.h"

namespace Probes {

class ScriptedRandom : public Platform::Random::ISource {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<int, int>> intRanges;
    std::vector<std::pair<float, float>> floatRanges;
    int Range(int minInclusive, int maxExclusive) override {
        intRanges.emplace_back(minInclusive, maxExclusive);
        if (ints.empty()) return minInclusive;
        int v = ints.front();
        ints.pop_front();
        return v;
    }
    float Range(float minInclusive, float maxInclusive) override {
        floatRanges.emplace_back(minInclusive, maxInclusive);
        if (floats.empty()) return minInclusive;
        float v = floats.front();
        floats.pop_front();
        return v;
    }
};

// Installs a scripted generator for the life of the object.
struct ScopedRandom {
    std::shared_ptr<ScriptedRandom> source = std::make_shared<ScriptedRandom>();
    ScopedRandom() { Platform::Random::SetSource(source); }
    ~ScopedRandom() { Platform::Random::SetSource(nullptr); }
};

// Hands out keys in a given order (then counts up), for the life of the object.
struct ScopedKeys {
    explicit ScopedKeys(std::vector<uint64_t> order) {
        auto keys = std::make_shared<std::deque<uint64_t>>(order.begin(), order.end());
        auto next = std::make_shared<uint64_t>(1000);
        Tovarin::Scripts::Utilities::Extension::SetRandomKeySource([keys, next] {
            if (keys->empty())
                return Tovarin::Scripts::Utilities::Extension::RandomKey{(*next)++, 0};
            uint64_t k = keys->front();
            keys->pop_front();
            return Tovarin::Scripts::Utilities::Extension::RandomKey{k, 0};
        });
    }
    ~ScopedKeys() { Tovarin::Scripts::Utilities::Extension::SetRandomKeySource(nullptr); }
};

}  // namespace Probes
