/*
 * Moves and emits particles on the CPU and draws them as flat discs. Update hands the frame's
 * delta to Simulate, which first ages and moves the live particles and then emits new ones, so a
 * new particle stays at age 0 until the next step. Bursts and the steady rate both go through Emit
 * and EmitAt, where the maxParticles limit is applied, to Spawn. Play sorts the bursts and resets
 * the cycle state that Simulate advances, so bursts changed while playing are not put in order
 * until the next Play.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Platform {

// Seeds on first use, so randomSeed must be set before the first particle spawns. Later changes
// have no effect, and a further Play continues the same sequence.
std::mt19937& ParticleSystem::Rng() {
    if (!seeded_) {
        rng_.seed(randomSeed != 0 ? randomSeed
                                  : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u);
        seeded_ = true;
    }
    return rng_;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    std::stable_sort(
        bursts.begin(), bursts.end(),
        [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    Simulate(0);  // bursts at time 0 come out at once
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Vector3 at = GetTransform() ? GetTransform()->Position() : Vector3();
    EmitAt(at, count);
}

void ParticleSystem::EmitAt(Vector3 point, int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        Spawn(point);
}

void ParticleSystem::Spawn(Vector3 at) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto& rng = Rng();
    // Angles count from the +x axis, so 90 is up. Without rotation, a spreadAngle of 60 gives
    // directions between 60 and 120 degrees.
    float up = 90.0f + (GetTransform() ? GetTransform()->EulerAngles().z : 0.0f);
    float angle =
        (up + (unit(rng) - 0.5f) * std::clamp(spreadAngle, 0.0f, 360.0f)) * Mathf::Deg2Rad;
    Vector3 dir(std::cos(angle), std::sin(angle), 0);
    Particle p;
    if (radius > 0) {
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float a = unit(rng) * 2 * Mathf::PI, r = radius * std::sqrt(unit(rng));
        at += Vector3(std::cos(a) * r, std::sin(a) * r, 0);
    }
    p.position = at;
    p.velocity = dir * startSpeed;
    // The floor keeps the age / lifetime division in Render from dividing by zero.
    p.lifetime = std::max(1e-3f, startLifetime);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);
    // Age and move what lives.
    Vector3 g(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Emission over the cycle, in steps that end at cycle boundaries so bursts repeat.
    float left = dt;
    // A long delta is cut up: 2.5 s with a duration of 1 runs as steps of 1, 1 and 0.5. The floor
    // on cycle lets the loop advance even when duration is 0.
    do {
        float cycle = std::max(1e-3f, duration);
        float step = std::min(left, std::max(0.0f, cycle - cycleTime_));
        float end = cycleTime_ + step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
            Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // Fractions carry over between steps: at 10 per second, 0.25 s gives 2.5, so 2 come out
        // and 0.5 waits; the next 0.25 s makes 3.
        rateCarry_ += std::max(0.0f, rateOverTime) * step;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ = end;
        left -= step;
        // Summed frame deltas fall a hair short of the cycle: allow for it.
        if (cycleTime_ >= cycle - 1e-5f) {
            if (!looping) {
                playing_ = false;
                return;
            }
            cycleTime_ = 0;
            nextBurst_ = 0;
            // A burst at 0 belongs to the new cycle.
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0) {
                Emit(bursts[nextBurst_].count);
                ++nextBurst_;
            }
        }
    } while (left > 1e-7f);
}

void ParticleSystem::Render(const RenderContext& ctx) {
    if (particles_.empty()) return;
    MaterialLook look = Look(ctx.time);
    constexpr int kSides = 8;
    static const auto ring = [] {
        std::array<Vector2, kSides> r{};
        for (int i = 0; i < kSides; ++i) {
            float a = 2 * Mathf::PI * static_cast<float>(i) / kSides;
            r[i] = {std::cos(a), std::sin(a)};
        }
        return r;
    }();
    std::vector<RenderVertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * (kSides + 1));
    idx.reserve(particles_.size() * kSides * 3);
    for (const Particle& p : particles_) {
        float u = Mathf::Clamp01(p.age / p.lifetime);
        float r = ctx.ToPixels(Mathf::Lerp(startSize, endSize, u)) * 0.5f;
        if (r < 0.3f) continue;
        Vector2 c = ctx.ToScreen(p.position);
        if (!ctx.Visible(c, r)) continue;
        Color col = Color::Lerp(startColor, endColor, u) * look.tint;
        int base = static_cast<int>(v.size());
        v.push_back({c, col, {}});
        for (const Vector2& d : ring) v.push_back({c + d * r, col, {}});
        // A fan around the centre vertex, closed by the modulo: with base 9 the last triangle is
        // 9, 17, 10.
        for (int i = 0; i < kSides; ++i)
            idx.insert(idx.end(), {base, base + 1 + i, base + 1 + (i + 1) % kSides});
    }
    if (!idx.empty()) ctx.renderer.DrawGeometry(v, idx);
}

}  // namespace Platform
