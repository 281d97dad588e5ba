#pragma once
// Animator: a minimal frame-sequence animator. Each state is a list of sprite keys played at
// frameRate frames per second (looping or holding the last frame). Named float parameters
// (SetFloat/GetFloat; a parameter never set reads 0) choose the state: the current state is
// the last state in the list whose condition holds, a condition being "parameter >=
// threshold" (a state without a parameter always holds, so list the default first). A change
// of state starts the new state at its first frame; Play(name) starts a state by name (it
// stays until a SetFloat chooses again) and Play() restarts the current one.
//
// Runs in Update on scaled time times `speed`, and shows its frame through the
// SpriteRenderer on the same object (sprites loaded through TextureCache::Shared(); a key
// that fails is logged once by that renderer). Play of an unknown state throws
// KeyNotFoundError.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

struct AnimatorState {
    std::string name;
    std::vector<std::string> frames;  // sprite content keys
    float frameRate = 12.0f;
    bool loop = true;
    std::string parameter;  // empty: always holds
    float threshold = 0.0f;
};

class Animator : public Component {
public:
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void Play(std::string_view stateName);
    void Play();
    // "" before the first frame and without states.
    const std::string& CurrentStateName() const;
    int CurrentFrame() const { return frame_; }
    // Seconds into the current state (scaled by speed).
    float StateTime() const { return time_; }
    // Advances by dt seconds and shows the frame (Update calls it with the scaled delta).
    void Tick(float dt);

    // Fields (registered under these names).
    std::vector<AnimatorState> states;
    std::map<std::string, float> parameters;
    float speed = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    int Choose() const;
    void Enter(int state);
    void Show();

    int state_ = -1;
    bool forced_ = false;
    float time_ = 0;
    int frame_ = 0;
    std::string shown_;
};

}  // namespace Platform
