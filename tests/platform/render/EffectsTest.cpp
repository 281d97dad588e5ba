// Particles, trails, the animator and the texture sources, on the frame loop's scaled time.
#include <gtest/gtest.h>

#include "platform/content/ContentRoot.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TrailRenderer.h"

namespace Platform {
namespace {

// 20 ms a frame, so 50 frames make one second; the frame counts in the tests rely on it.
constexpr double kDt = 1.0 / 50.0;

class Effects : public ::testing::Test {
protected:
    // Makes a system that does not start by itself, so a test can set its fields before Play; the
    // fixed seed makes runs repeatable.
    ParticleSystem* Particles() {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->randomSeed = 11;
        return ps;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) app.RunFrame(kDt);
    }
    Application app;
};

TEST_F(Effects, BurstsRatesAndLifetimes) {
    auto* ps = Particles();
    ps->rateOverTime = 50;  // one per 20 ms frame
    // The list need not be sorted by time: the burst at 0 fires on Play although it comes second.
    ps->bursts = {{0.5f, 30}, {0, 5}};
    ps->duration = 1;
    ps->looping = false;
    ps->startLifetime = 0.3f;
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 5);  // the burst at 0, at once
    Run(10);                            // 0.2 s: +10 from the rate, none expired yet
    EXPECT_EQ(ps->ParticleCount(), 15);
    Run(15);  // 0.5 s: the burst at 0.5; lives of 0.3 s keep ~15 of the rate
    // At 0.5 s the five from the start and the early rate particles have expired; 0.3 s at 50 per
    // second leaves 15. One either way allows for a particle on the edge of its life.
    EXPECT_GE(ps->ParticleCount(), 30 + 14);
    EXPECT_LE(ps->ParticleCount(), 30 + 16);
    Run(50);  // past the duration and the last lives: nothing left
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Effects, LoopingRepeatsBurstsAndStopEndsEmission) {
    auto* ps = Particles();
    ps->rateOverTime = 0;
    // Four at the start of each 0.2 s cycle: 4 on Play and 4 as the second cycle begins make 8.
    // Lives of 10 s outlast the test, so nothing expires to blur the counts.
    ps->bursts = {{0, 4}};
    ps->duration = 0.2f;
    ps->startLifetime = 10;
    ps->Play();
    Run(10);  // 0.2 s: one more cycle began
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->Stop();
    Run(20);
    EXPECT_EQ(ps->ParticleCount(), 8);  // stopped: no more, the old ones live on
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->maxParticles = 3;
    ps->EmitAt({5, 5, 0}, 10);  // works while stopped, capped
    EXPECT_EQ(ps->ParticleCount(), 3);
    EXPECT_EQ(ps->Particles()[0].position, Vector3(5, 5, 0));
}

TEST_F(Effects, ParticlesFallAndFreezeWithTheTimeScale) {
    auto* ps = Particles();
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 10;
    ps->Emit(1);
    Run(50);  // 1 s of fall
    float y = ps->Particles()[0].position.y;
    // Free fall gives 4.905 units after 1 s. Moving in 20 ms steps can be off by about 9.81 * 0.02
    // / 2 = 0.1, hence the tolerance.
    EXPECT_NEAR(y, -0.5f * 9.81f, 0.3f);
    // Frames are still run with the same length, but a scale of 0 leaves no time for the
    // particles, so y must stay exactly equal.
    app.SetTimeScale(0);
    Run(10);
    EXPECT_EQ(ps->Particles()[0].position.y, y);
}

TEST_F(Effects, TrailRecordsWhileEmittingAndFadesAway) {
    GameObject* go = GameObject::Create("cutter");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    for (int i = 0; i < 5; ++i) {
        go->GetTransform()->SetPosition({0.5f * i, 0, 0});
        app.RunFrame(kDt);
    }
    EXPECT_EQ(trail->PointCount(), 5);
    app.RunFrame(kDt);  // not moved: no new point
    EXPECT_EQ(trail->PointCount(), 5);
    trail->SetEmitting(false);
    go->GetTransform()->SetPosition({9, 0, 0});
    Run(7);  // 0.24 s: the first point, 0.22 s old, is gone
    // Points expire by their own age: the newest was laid 8 frames, 0.16 s, ago and is still
    // within its 0.2 s.
    EXPECT_LT(trail->PointCount(), 5);
    EXPECT_GT(trail->PointCount(), 0);  // the oldest expire, none added
    Run(10);
    EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(Effects, AnimatorStatesByThresholdAndFrames) {
    GameObject* go = GameObject::Create("poison");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<Animator>();
    // A state gives its frames, their rate, whether it loops, and the parameter and threshold that
    // select it. The highest threshold reached wins: 2.9 passes 1 but not 3, so Bubble. Below 1
    // only Idle, which names no parameter, is left.
    anim->states = {
        {"Idle", {"gen:sprite/rect", "gen:sprite/circle"}, 10, true, "", 0},
        {"Bubble", {"gen:sprite/ring", "gen:sprite/triangle"}, 10, false, "ChangeState", 1},
        {"Boil", {"gen:sprite/roundrect"}, 10, true, "ChangeState", 3},
    };
    app.RunFrame(kDt);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(sr->sprite, "gen:sprite/rect");
    Run(5);  // 0.12 s at 10 fps: the second frame
    EXPECT_EQ(sr->sprite, "gen:sprite/circle");

    const std::pair<float, const char*> thresholds[] = {
        {0.5f, "Idle"}, {1, "Bubble"}, {2.9f, "Bubble"}, {3, "Boil"}, {0, "Idle"}};
    for (auto [value, state] : thresholds) {
        // Takes effect inside SetFloat: the state is read back with no frame run in between.
        anim->SetFloat("ChangeState", value);
        EXPECT_EQ(anim->CurrentStateName(), state) << value;
    }
    // The loop ended in Idle, so this enters Bubble afresh. Its two frames at 10 fps take 0.2 s,
    // and Run(20) is 0.4 s, well past the end.
    anim->SetFloat("ChangeState", 1);
    Run(20);  // not looping: holds the last frame
    EXPECT_EQ(sr->sprite, "gen:sprite/triangle");
    anim->Play();  // restart in the current state
    EXPECT_EQ(sr->sprite, "gen:sprite/ring");
    EXPECT_EQ(anim->GetFloat("ChangeState"), 1);
    EXPECT_EQ(anim->GetFloat("Unset"), 0);
    EXPECT_THROW(anim->Play("Nope"), KeyNotFoundError);
}

TEST_F(Effects, LinePositionsAreChecked) {
    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 0});
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 0));
    EXPECT_THROW(line->SetPosition(2, {}), OutOfRangeError);
    EXPECT_THROW(line->GetPosition(-1), OutOfRangeError);
    EXPECT_THROW(line->SetPositionCount(-1), OutOfRangeError);
}

TEST(TextureSources, PngRoundTripAndRefusedInput) {
    auto tex = Texture2D::Create(3, 2);
    // The last pixel of an image with unequal sides, given four different channel values: swapped
    // axes, swapped channels or a lost alpha would show.
    tex->SetPixel(2, 1, {10, 20, 30, 40});
    std::vector<std::byte> png = tex->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    auto back = Texture2D::LoadPng(png);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->GetPixel(2, 1), (SpriteData::Rgba{10, 20, 30, 40}));
    EXPECT_EQ(back->GetPixel(0, 0), (SpriteData::Rgba{0, 0, 0, 0}));

    std::vector<std::byte> junk(64, std::byte{0x42});
    EXPECT_THROW(Texture2D::LoadPng(junk), FormatError);
    EXPECT_THROW(Texture2D::LoadPngFile("/nonexistent/x.png"), IoError);
    EXPECT_THROW(Texture2D::Create(0, 5), OutOfRangeError);
    EXPECT_THROW(Texture2D::Create(9000, 5), OutOfRangeError);
    EXPECT_THROW(tex->GetPixel(3, 0), OutOfRangeError);
    // 2x2 pixels at four bytes each need 16 bytes, so 5 are too few.
    std::vector<std::uint8_t> short_(5);
    EXPECT_THROW(Texture2D::FromPixels(2, 2, short_), OutOfRangeError);
}

TEST(TextureSources, CacheByContentKey) {
    TextureCache cache;
    auto a = cache.Load("gen:sprite/circle?size=16&color=red");
    EXPECT_EQ(a, cache.Load("gen:sprite/circle?size=16&color=red"));  // loaded once
    EXPECT_EQ(a->Width(), 16);
    EXPECT_EQ(a->GetPixel(8, 8), (SpriteData::Rgba{255, 0, 0, 255}));
    auto s = cache.LoadSprite("gen:sprite/circle?size=16&color=red");
    EXPECT_EQ(s->Texture(), a);
    // 16 px at 100 px per unit.
    EXPECT_FLOAT_EQ(s->WorldSize().x, 0.16f);

    EXPECT_THROW(cache.Load("Sprites/DoesNotExist"), KeyNotFoundError);
    // A key that climbs with .. or starts at the root is refused as invalid, with a different
    // error from a key that merely names nothing.
    EXPECT_THROW(cache.Load("../secret"), InvalidKeyError);
    EXPECT_THROW(cache.Load("/etc/passwd"), InvalidKeyError);
    EXPECT_THROW(cache.Load("gen:sprite/hexagon"), FormatError);
    EXPECT_EQ(cache.Count(), 1u);  // failures are not cached
    EXPECT_TRUE(cache.Release("gen:sprite/circle?size=16&color=red"));
    // Once released, the key is loaded afresh, giving a different texture object from a.
    EXPECT_NE(cache.Load("gen:sprite/circle?size=16&color=red"), a);
}

}  // namespace
}  // namespace Platform
