/*
 * Chooses a state from float parameters and turns elapsed time into a sprite key for the
 * SpriteRenderer on the same object. Each change of state goes through Enter, which rewinds the
 * clock and calls Show; Tick advances the clock and calls Show itself. forced_ stops Tick from
 * choosing again after a state was started by name, until SetFloat clears it.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {

void Animator::SetFloat(std::string_view name, float value) {
    parameters[std::string(name)] = value;
    forced_ = false;
    int chosen = Choose();
    if (chosen != state_) Enter(chosen);
}

float Animator::GetFloat(std::string_view name) const {
    auto it = parameters.find(std::string(name));
    return it == parameters.end() ? 0.0f : it->second;
}

void Animator::Play(std::string_view stateName) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            Enter(static_cast<int>(i));
            forced_ = true;
            return;
        }
    }
    throw KeyNotFoundError("Animator on '" + Name() + "' has no state '" + std::string(stateName) +
                           "'");
}

void Animator::Play() {
    // Leaves forced_ untouched, so restarting a state that was started by name keeps it held.
    Enter(state_ >= 0 ? state_ : Choose());
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : none;
}

// Scans to the end so a later match overrides an earlier one: thresholds 0, 2 and 5 on one
// parameter at 3 give index 1. Index 0 is also the fallback when no condition holds; -1 means no
// states.
int Animator::Choose() const {
    int chosen = states.empty() ? -1 : 0;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.parameter.empty() || GetFloat(s.parameter) >= s.threshold)
            chosen = static_cast<int>(i);
    }
    return chosen;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    frame_ = 0;
    Show();
}

void Animator::Start() {
    if (state_ < 0) Enter(Choose());
}

void Animator::Update() {
    Tick(Time::DeltaTime());
}

void Animator::Tick(float dt) {
    // states is a public field, so the list may have been filled or shortened since state_ was
    // set.
    if (state_ < 0 || state_ >= static_cast<int>(states.size())) {
        if (!states.empty()) Enter(Choose());
        return;
    }
    if (!forced_) {
        int chosen = Choose();
        if (chosen != state_) {
            Enter(chosen);
            return;
        }
    }
    const AnimatorState& s = states[state_];
    time_ += std::max(0.0f, dt) * speed;
    int n = static_cast<int>(s.frames.size());
    if (n == 0) return;
    // At 12 frames per second, 0.5 seconds gives f = 6; with 4 frames a loop shows 6 % 4 = 2,
    // while a non-looping state holds 3.
    int f = static_cast<int>(std::floor(time_ * std::max(0.0f, s.frameRate)));
    frame_ = s.loop ? f % n : std::min(f, n - 1);
    Show();
}

void Animator::Show() {
    if (state_ < 0 || state_ >= static_cast<int>(states.size())) return;
    const AnimatorState& s = states[state_];
    if (s.frames.empty()) return;
    const std::string& key = s.frames[static_cast<size_t>(frame_) % s.frames.size()];
    // shown_ changes only once a renderer was found, so without one the key is tried again on the
    // next call.
    if (key == shown_) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) {
        sr->SetSpriteKey(key);
        shown_ = key;
    }
}

}  // namespace Platform
