#pragma once
// LegacyAnimation: named animation states played by name, the simple animation component that
// timeline tracks drive. A state has a length (seconds), a time, a speed, a wrap mode and a
// weight; this runtime keys no properties, so a state is its clock and what listens to it.
//
//   Play(name)              enables the state at full weight (its time as it stands) and, with
//                           StopAll, stops every other state. Unknown name: false.
//   CrossFade(name, fade)   the same, but the weight rises from its current value to 1 over
//                           `fade` seconds while the others fall to 0 and then stop.
//   Stop() / Stop(name)     disables states and rewinds them to 0.
//   Update                  advances enabled states by the scaled frame time x speed. Once and
//                           Default stop (and rewind) at the end, Loop wraps, PingPong wraps at
//                           twice the length (the way back), ClampForever holds the end, still
//                           playing.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

class Registry;

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

struct LegacyAnimationState {
    std::string name;
    float length = 1;
    float time = 0;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;
    float weight = 0;
    bool enabled = false;

    bool IsPlaying() const { return enabled; }
};

class LegacyAnimation : public Component {
public:
    LegacyAnimationState* GetState(std::string_view name);
    std::vector<LegacyAnimationState>& States() { return states; }
    // Adds a state (or resets the length of one with that name).
    LegacyAnimationState& AddClip(std::string name, float length);

    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    std::vector<LegacyAnimationState> states;

    static void Register(Registry& registry);

protected:
    void Update() override;

private:
    struct Fade {
        std::string name;
        float from = 0;
        float to = 1;
        float length = 0;
        float elapsed = 0;
    };
    void Advance(LegacyAnimationState& state, float delta);
    std::vector<Fade> fades_;
};

}  // namespace Platform
