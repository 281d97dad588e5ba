/*
 * Runs a set of named clocks with weights. Play and CrossFade choose which states are enabled, a
 * list of fades moves the weights over time, and Update applies the fades first and then advances
 * the states still enabled. Whatever sets a weight outright also has to drop the fades on it,
 * because a pending fade writes the weight again on the next Update.
 */
#include "platform/anim/LegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Time.h"

namespace Platform {

LegacyAnimationState* LegacyAnimation::GetState(std::string_view name) {
    for (auto& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

// Adding a state can reallocate the vector, so pointers and references to states obtained earlier
// must not be kept across this call.
LegacyAnimationState& LegacyAnimation::AddClip(std::string name, float length) {
    if (auto* state = GetState(name)) {
        state->length = length;
        return *state;
    }
    LegacyAnimationState state;
    state.name = std::move(name);
    state.length = length;
    states.push_back(std::move(state));
    return states.back();
}

bool LegacyAnimation::Play(std::string_view name, PlayMode) {
    auto* target = GetState(name);
    if (!target) return false;
    // One layer here, so both modes stop the others.
    for (auto& state : states)
        if (&state != target) {
            state.enabled = false;
            state.weight = 0;
            state.time = 0;
        }
    // A fade left over from an earlier CrossFade would overwrite the weights just set.
    fades_.clear();
    target->enabled = true;
    target->weight = 1;
    return true;
}

bool LegacyAnimation::CrossFade(std::string_view name, float fadeLength, PlayMode) {
    auto* target = GetState(name);
    if (!target) return false;
    // Each cross-fade starts a new list from the current weights, so interrupting one halfway
    // continues from there without a jump.
    fades_.clear();
    for (auto& state : states) {
        if (&state == target || !state.enabled) continue;
        fades_.push_back({state.name, state.weight, 0, fadeLength, 0});
    }
    // A disabled state fades in from 0, whatever weight it still holds; an enabled one rises from
    // where it is.
    const float from = target->enabled ? target->weight : 0.0f;
    target->enabled = true;
    fades_.push_back({target->name, from, 1, fadeLength, 0});
    // With no fade time, Play does the whole switch at once and also clears the fades queued
    // above.
    if (fadeLength <= 0) {
        Play(name);
        return true;
    }
    target->weight = from;
    return true;
}

void LegacyAnimation::Stop() {
    fades_.clear();
    for (auto& state : states) {
        state.enabled = false;
        state.weight = 0;
        state.time = 0;
    }
}

void LegacyAnimation::Stop(std::string_view name) {
    // Removes only this state's fade; others in progress run on.
    std::erase_if(fades_, [&](const Fade& f) { return f.name == name; });
    if (auto* state = GetState(name)) {
        state->enabled = false;
        state->weight = 0;
        state->time = 0;
    }
}

bool LegacyAnimation::IsPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s.enabled; });
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    for (const auto& state : states)
        if (state.name == name) return state.enabled;
    return false;
}

void LegacyAnimation::Advance(LegacyAnimationState& state, float delta) {
    state.time += delta * state.speed;
    const float length = state.length;
    // Without a positive length there is no end to wrap or stop at, so the clock simply runs on.
    if (length <= 0) return;
    switch (state.wrapMode) {
        case WrapMode::Loop:
            state.time = std::fmod(state.time, length);
            // Reached when speed is negative: with length 1, a time of -0.2 becomes 0.8.
            if (state.time < 0) state.time += length;
            break;
        case WrapMode::PingPong:
            // Past the length the phase runs back, so one cycle is twice the length.
            state.time = std::fmod(state.time, 2 * length);
            if (state.time < 0) state.time += 2 * length;
            break;
        case WrapMode::ClampForever:
            state.time = std::clamp(state.time, 0.0f, length);
            break;
        case WrapMode::Default:
        case WrapMode::Once:
            // The check below zero ends a state played backwards. Such a state started at time 0
            // therefore stops on its first advance.
            if (state.time >= length || state.time < 0) {
                state.enabled = false;
                state.weight = 0;
                state.time = 0;
            }
            break;
    }
}

// Fades come before clocks, so a state whose fade-out ends in this frame is disabled before it
// could advance again.
void LegacyAnimation::Update() {
    const float delta = Time::DeltaTime();
    for (auto& fade : fades_) {
        // Fades hold names, not pointers, so they survive the states vector being reallocated. A
        // fade whose state is gone is passed over.
        auto* state = GetState(fade.name);
        if (!state) continue;
        fade.elapsed += delta;
        // Fading from 0.4 to 0 over 0.5 seconds, an elapsed 0.25 gives k = 0.5 and a weight of
        // 0.2. The cap at 1 makes a long frame land exactly on the target.
        const float k = fade.length > 0 ? std::min(1.0f, fade.elapsed / fade.length) : 1.0f;
        state->weight = fade.from + (fade.to - fade.from) * k;
        if (k >= 1 && fade.to <= 0) {
            state->enabled = false;
            state->time = 0;
        }
    }
    // Drops the fades that reached k = 1 above, after their final weight has been written.
    std::erase_if(fades_, [](const Fade& f) { return f.length <= 0 || f.elapsed >= f.length; });
    for (auto& state : states)
        if (state.enabled) Advance(state, delta);
}

void LegacyAnimation::Register(Registry& registry) {
    registry.AddEnum<WrapMode>("WrapMode", "Platform.WrapMode")
        .Value("Default", WrapMode::Default)
        .Value("Once", WrapMode::Once)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
    // Time, weight and enabled are not registered here; they are run-time state that Play,
    // CrossFade and Update manage.
    registry.Add<LegacyAnimationState>("LegacyAnimationState", "Platform.LegacyAnimationState")
        .ValueType()
        .Field("name", &LegacyAnimationState::name)
        .Field("length", &LegacyAnimationState::length)
        .Field("speed", &LegacyAnimationState::speed)
        .Field("wrapMode", &LegacyAnimationState::wrapMode);
    registry.Add<LegacyAnimation>("LegacyAnimation", "Platform.LegacyAnimation")
        .Base<Component>()
        .Field("states", &LegacyAnimation::states);
    PrefabReferences::Register<LegacyAnimation>("LegacyAnimation");
}

}  // namespace Platform
