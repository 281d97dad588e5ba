#pragma once
// ParticleSystem: simple coloured particles simulated on the frame loop (component Update,
// scaled delta time: a time scale of 0 freezes them).
//
// Play() starts emission from time 0 of the cycle (bursts at their times, plus `rateOverTime`
// particles per second) for `duration` seconds, again and again when looping. Stop() ends
// emission; live particles finish their lives (Stop(true) also clears them). Emit(n) emits n
// at once at the system's position, EmitAt(point, n) at a world point; both work while
// stopped. Particles start at the emitter (within `radius`), fly at startSpeed in a random
// direction within `spreadAngle` degrees around the emitter's up (360 = every direction),
// fall with gravityModifier x 9.81 units/s^2, live startLifetime seconds and go from
// startSize/startColor to endSize/endColor over their life. They live in world space: moving
// the emitter does not drag them. At most maxParticles live; more are not emitted.
// Randomness comes from `randomSeed` (0 = seeded per system from its instance id), so runs
// repeat. Drawn as one geometry call of small discs.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/Renderer.h"

namespace Platform {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Renderer {
public:
    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    void EmitAt(Vector3 worldPoint, int count);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances by dt seconds (Update calls it with the frame's scaled delta).
    void Simulate(float dt);

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSize = 0.2f;
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float radius = 0.0f;
    float spreadAngle = 360.0f;
    std::uint32_t randomSeed = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void Spawn(Vector3 at);
    std::mt19937& Rng();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
    bool seeded_ = false;
    std::mt19937 rng_;
};

}  // namespace Platform
