#pragma once
// Haptics: the device's vibration motor. This machine has none, so the stand-in plays nothing:
// it records the recent calls (for tests and the developer; RecentRecords.h) and reports the
// pattern library unsupported.
// The host registers one in Application::Services(). Main thread only.
#include <string>
#include <vector>

#include "platform/core/RecentRecords.h"

namespace Platform {

class Haptics {
public:
    struct Call {
        std::string kind;  // "preset", "emphasis" or "constant"
        int preset = -1;
        float amplitude = 0;
        float frequency = 0;
        float duration = 0;
    };

    // Whether the device can play the library's patterns (emphasis, constant, presets).
    bool SupportsPatterns() const { return false; }

    void PlayPreset(int preset) { AppendRecent(calls_, Call{"preset", preset, 0, 0, 0}); }
    void PlayEmphasis(float amplitude, float frequency) {
        AppendRecent(calls_, Call{"emphasis", -1, amplitude, frequency, 0});
    }
    void PlayConstant(float amplitude, float frequency, float duration) {
        AppendRecent(calls_, Call{"constant", -1, amplitude, frequency, duration});
    }

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace Platform
