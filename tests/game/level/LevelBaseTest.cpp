/*
 * Checks what level scripts inherit from their base controller, then the static helpers they call.
 * Scripts are added to live objects, which injects their services, and frames are stepped with the
 * game's pause flag on and off to see which callbacks still run. Sounds are judged by the call log
 * of the audio double. The random helpers are tested first by frequency with a seeded generator,
 * then by exact value with a source that returns a chosen number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/Utils.h"
#include "platform/core/Random.h"

namespace LevelTest {
namespace {

using GP::Level::BaseLevelController;
using GP::Level::Utils;
using ::testing::ElementsAre;

// Counts calls of the hook that the base runs only while the game is not paused.
class CountingScript : public BaseLevelController {
public:
    int updates = 0;

protected:
    void InternalUpdate() override { ++updates; }
};

// A script with its own per-frame callback: not paused with the game.
class OwnUpdateScript : public BaseLevelController {
public:
    int updates = 0;

protected:
    // Overriding Update itself replaces the base's pause check, so this count goes on during a
    // pause.
    void Update() override { ++updates; }
};

class BaseLevelControllerTest : public LevelFixture {};

TEST_F(BaseLevelControllerTest, InjectsItselfAndPausesWithTheGame) {
    auto* level = GameObject::Create("Level");
    auto* script = level->AddComponent<CountingScript>();
    auto* own = level->AddComponent<OwnUpdateScript>();
    EXPECT_EQ(script->gamePlayDataState, PlayState());
    EXPECT_EQ(script->soundServices, sound);
    ASSERT_NE(script->EventSystem.Get(), nullptr);

    Frames(3);
    EXPECT_EQ(script->updates, 3);
    PlayState()->IsGamePause = true;
    Frames(4);
    EXPECT_EQ(script->updates, 3);
    // 3 frames before the pause and 4 during it.
    EXPECT_EQ(own->updates, 7);
    PlayState()->IsGamePause = false;
    Frames(2);
    EXPECT_EQ(script->updates, 5);
}

TEST_F(BaseLevelControllerTest, PlaysAndStopsSoundsByRowId) {
    auto* script = GameObject::Create("Level")->AddComponent<CountingScript>();
    script->PlaySound("8");
    script->PlaySound("10", 0.5f, true);
    script->StopSound();
    // Each entry reads clip, mode, volume; the first call shows the defaults, played once at
    // volume 1.
    EXPECT_THAT(audio->calls, ElementsAre("Sounds/Win:once:1", "Sounds/Boom:loop:0.5", "stop"));
    EXPECT_THROW(script->PlaySound("99"), Platform::KeyNotFoundError);
    // A script made outside any scene container has nothing to play through and still runs.
    CountingScript loose;
    // Nothing was injected here, so both calls must return quietly and leave the log at three
    // entries.
    loose.PlaySound("8");
    loose.StopSound();
    EXPECT_EQ(audio->calls.size(), 3u);
}

TEST_F(BaseLevelControllerTest, IsAgentLooksAtTheNearestTagListUpwards) {
    auto* figure = GameObject::Create("Figure");
    figure->AddComponent<GP::ComponentTag>()->AddTag("agent");
    auto* bone = GameObject::Create("Bone");
    bone->GetTransform()->SetParent(figure->GetTransform());
    auto* hand = GameObject::Create("Hand");
    hand->GetTransform()->SetParent(bone->GetTransform());
    auto* prop = GameObject::Create("Prop");
    prop->AddComponent<GP::ComponentTag>()->AddTag("tap");
    auto* retagged = GameObject::Create("Glove");
    retagged->GetTransform()->SetParent(hand->GetTransform());
    retagged->AddComponent<GP::ComponentTag>()->AddTag("draggable");

    EXPECT_TRUE(Utils::IsAgent(figure));
    // Neither Hand nor Bone has a tag list, so the search climbs to Figure's.
    EXPECT_TRUE(Utils::IsAgent(hand));
    EXPECT_FALSE(Utils::IsAgent(prop));
    EXPECT_FALSE(Utils::IsAgent(retagged));  // its own list is the nearest
    EXPECT_FALSE(Utils::IsAgent(GameObject::Create("Bare")));
    EXPECT_FALSE(Utils::IsAgent(nullptr));
}

TEST(LevelUtilsTest, ApplyRateIsFalseWithTheRatesProbability) {
    Platform::Random::InitState(1234);
    for (float rate : {0.0f, 0.25f, 0.5f, 0.9f}) {
        const int draws = 20000;
        int falses = 0;
        for (int i = 0; i < draws; ++i) falses += Utils::ApplyRate(rate) ? 0 : 1;
        // At rate 0.5 the standard deviation over 20000 draws is about 0.0035, so 0.015 leaves
        // more than four of them.
        EXPECT_NEAR(static_cast<double>(falses) / draws, rate, 0.015) << "rate " << rate;
    }
    EXPECT_FALSE(Utils::ApplyRate(1.0f));
}

// A source that answers one fixed float.
class FixedSource : public Platform::Random::ISource {
public:
    explicit FixedSource(float value) : value_(value) {}
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float, float) override { return value_; }

private:
    float value_;
};

TEST(LevelUtilsTest, RandomUnitVectorTakesTheDrawAsRadians) {
    for (float a : {-60.0f, 0.0f, 1.5f, 60.0f}) {
        Platform::Random::SetSource(std::make_shared<FixedSource>(a));
        auto v = Utils::RandomUnitVector();
        // Read as degrees, a draw of 60 would give x = 0.5; as radians it gives about -0.95.
        EXPECT_FLOAT_EQ(v.x, std::cos(a));
        EXPECT_FLOAT_EQ(v.y, std::sin(a));
    }
    // The source is global: left in place, it would feed the loop below and later tests the same
    // angle.
    Platform::Random::SetSource(nullptr);
    Platform::Random::InitState(7);
    for (int i = 0; i < 100; ++i) {
        auto v = Utils::RandomUnitVector();
        EXPECT_NEAR(v.x * v.x + v.y * v.y, 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace LevelTest
