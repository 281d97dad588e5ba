// The game's sound entry (rows to clips, the click, scene-change silence, the music volume) and
// the full-screen fade around scene loads.
#include <gmock/gmock.h>

#include "GameFixture.h"
#include "GameplayStage.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace GameTest {
namespace {

using Game::Scripts::Gameplay::Services::SceneTransitionService;
using Game::Scripts::Gameplay::Services::SoundServices;
using ::testing::ElementsAre;

// Records the calls the sound service makes.
class FakeAudio : public GameplayStage::QuietAudio {
public:
    // Each call becomes one string in the order it arrives, so a test can check arguments and
    // order in one comparison.
    std::vector<std::string> calls;
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        calls.push_back("own:" + name);
    }
    void PlaySound(const std::string& name, bool isLoop, float volumeScale, float fadeSeconds,
                   bool isAverage) override {
        // The stream's default float format drops trailing zeros, so a volume of 1.0f reads "1"
        // and 0.5f reads "0.5" in the expected strings.
        std::ostringstream s;
        s << "play:" << name << ":" << (isLoop ? "loop" : "once") << ":" << volumeScale << ":"
          << fadeSeconds << ":" << (isAverage ? "avg" : "-");
        calls.push_back(s.str());
    }
    void StopAllSound() override { calls.push_back("stop"); }
    void PlayPlayList(const std::string& name, bool random, float volumeScale, float fadeSeconds,
                      bool persist) override {
        // Without boolalpha the two flags are written as 0 or 1, so "music:Sounds/Click:0:1:0.2:1"
        // means not random, volume 1, fade 0.2, persistent.
        std::ostringstream s;
        s << "music:" << name << ":" << random << ":" << volumeScale << ":" << fadeSeconds << ":"
          << persist;
        calls.push_back(s.str());
    }
    float GetPlayListTime() override { return -1; }
    void SetPlayListLoop(bool isLoop) override {
        calls.push_back(std::string("music-loop:") + (isLoop ? "1" : "0"));
    }
};

class SoundServicesTest : public GameFixture {
protected:
    // The order matters: the music source exists before Initialize runs, and both signals are
    // declared on the bus before the service is built on it. Passing false leaves the scene
    // without a music source and the bgm pointer null.
    void MakeService(bool withBgm = true) {
        if (withBgm) {
            bgm = Platform::GameObject::Create("BGMAudioSource")
                      ->AddComponent<Platform::AudioSource>();
        }
        sounds = std::make_shared<Game::Scripts::Blueprints::SoundBlueprint>();
        // The quotes keep the comma inside one cell, so row 10 holds two clips, a and b, while
        // rows 8 and 44 hold one each.
        sounds->Deserialize("Id,Value\n8,Sounds/Win\n44,Sounds/Click\n10,\"a,b\"\n");
        audio = std::make_shared<FakeAudio>();
        setting = std::make_shared<Tovarin::Scripts::Models::SoundSetting>();
        bus->DeclareSignal<Vesperin::Scripts::Signals::FeaturePreProcessButtonClickSignal>();
        bus->DeclareSignal<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>();
        service = std::make_shared<SoundServices>(sounds, audio, bus, setting);
        service->Initialize();
    }
    void TearDown() override {
        // The service is disposed and released before the fixture's own teardown, while the bus it
        // was given still exists. The check covers a test that ends before MakeService has built
        // the service.
        if (service) service->Dispose();
        service.reset();
        GameFixture::TearDown();
    }
    Platform::AudioSource* bgm = nullptr;
    std::shared_ptr<Game::Scripts::Blueprints::SoundBlueprint> sounds;
    std::shared_ptr<FakeAudio> audio;
    std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> setting;
    std::shared_ptr<SoundServices> service;
};

TEST_F(SoundServicesTest, RowsPlayOneOfTheirClipsWithTheAudioServicesArguments) {
    MakeService();
    service->PlaySound("8", 0.5f, false);
    service->PlaySound("10", 1.0f, true);
    ASSERT_EQ(audio->calls.size(), 2u);
    EXPECT_EQ(audio->calls[0], "play:Sounds/Win:once:0.5:1:-");
    // Row 10 has two clips and the choice between them is not fixed, so either one passes. The
    // rest of the string must match in both cases.
    EXPECT_THAT(audio->calls[1], ::testing::AnyOf("play:a:loop:1:1:-", "play:b:loop:1:1:-"));
    // An id with no row throws instead of being skipped, so a caller has to pass an id that the
    // table holds.
    EXPECT_THROW(service->PlaySound("99"), Platform::KeyNotFoundError);

    audio->calls.clear();
    service->PlayWinSound();
    service->PlayBgm("44", true);
    // The win sound first stops what is playing and then plays row 8. Music looks up its clip in
    // the same table, here row 44, but goes through the play list call, and its loop flag is sent
    // as a second call afterwards.
    EXPECT_THAT(audio->calls, ElementsAre("stop", "play:Sounds/Win:once:1:1:-",
                                          "music:Sounds/Click:0:1:0.2:1", "music-loop:1"));
}

TEST_F(SoundServicesTest, AButtonPressClicksAndASceneChangeSilencesTheEffects) {
    MakeService();
    bus->Fire(Vesperin::Scripts::Signals::FeaturePreProcessButtonClickSignal{});
    bus->Fire(Tovarin::Scripts::UIModule::ScreenFlow::Signals::StartLoadingNewSceneSignal{});
    // The press plays row 44 once at full volume. The scene signal adds a single stop, so swapping
    // the two Fire calls would change the expected list.
    EXPECT_THAT(audio->calls, ElementsAre("play:Sounds/Click:once:1:1:-", "stop"));
}

TEST_F(SoundServicesTest, TheMusicSourceFollowsTheSettingOnceUserDataIsLoaded) {
    MakeService();
    ASSERT_EQ(service->BgmAudioSource(), bgm);
    bgm->SetVolume(0.3f);
    setting->MusicValue->SetValue(0.5f);
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.3f);  // not before the data is loaded
    bus->Fire(Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal{});
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);
    // A full setting is capped at 0.8, while lower values pass through unchanged. The two values
    // close to 1 pin down the comparison: 0.9999995 is about 0.0000005 away and counts as full,
    // but 0.999999 is about 0.000001 away and is used as it stands.
    for (auto [value, volume] : std::vector<std::pair<float, float>>{
             {1.0f, 0.8f}, {0.9999995f, 0.8f}, {0.999999f, 0.999999f}, {0.5f, 0.5f}, {0, 0}}) {
        setting->MusicValue->SetValue(value);
        EXPECT_FLOAT_EQ(bgm->Volume(), volume) << value;
    }
    // A source that is gone is left alone.
    Platform::Object::DestroyImmediate(bgm->GetGameObject());
    setting->MusicValue->SetValue(0.7f);
    // The source is asked for through the service because the test's own bgm pointer dangles after
    // the destruction above.
    EXPECT_EQ(service->BgmAudioSource(), nullptr);
}

TEST_F(SoundServicesTest, WithoutAMusicSourceTheServiceStillPlays) {
    MakeService(false);
    EXPECT_EQ(service->BgmAudioSource(), nullptr);
    bus->Fire(Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal{});
    setting->MusicValue->SetValue(0.2f);
    service->PlaySound("44");
    // One call means that neither the loaded signal nor the music setting reached the audio
    // service; only the click did.
    EXPECT_EQ(audio->calls.size(), 1u);
}

class SceneFadeTest : public GameFixture {
protected:
    // Both times are in seconds. The panel starts transparent and inactive, and it is assigned to
    // the component before Construct is called.
    void MakeFade(float in, float out) {
        misc = std::make_shared<Game::Scripts::Blueprints::MiscParamBlueprint>();
        misc->TimeSceneTransitionIn = in;
        misc->TimeSceneTransitionOut = out;
        auto* holder = Platform::GameObject::Create("SceneTransition");
        auto* panelObject = Platform::GameObject::Create("FadePanel", holder->GetTransform());
        panel = panelObject->AddComponent<Platform::Image>();
        panel->SetColor(Platform::Color{0, 0, 0, 0});
        panelObject->SetActive(false);
        fade = holder->AddComponent<SceneTransitionService>();
        fade->fadePanel = panel;
        fade->Construct(misc, bus);
    }
    // Frames until the task ends.
    int FramesUntil(const Platform::Task<>& task) {
        // A task that is already complete gives 0. The cap of 1000 frames turns a fade that never
        // ends into a failed expectation instead of a test that hangs.
        int n = 0;
        while (!task.IsCompleted() && n < 1000) {
            Frames(1);
            ++n;
        }
        return n;
    }
    std::shared_ptr<Game::Scripts::Blueprints::MiscParamBlueprint> misc;
    Platform::Image* panel = nullptr;
    SceneTransitionService* fade = nullptr;
};

TEST_F(SceneFadeTest, TheFirstUncoveringTakesFourTimesAsLongAsEveryLaterOne) {
    MakeFade(0.3f, 0.25f);
    auto cover = fade->FadeIn();
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(fade->IsRunning());
    // The frame counts follow from 60 frames a second: 0.3 s is 18 frames. One frame either way is
    // allowed for where the tween's end falls.
    EXPECT_NEAR(FramesUntil(cover), 18, 1);
    EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f);
    auto uncover = fade->FadeOut();
    // The first uncovering lasts 4 x 0.25 s = 1 s, or 60 frames. The later one below takes the
    // plain 0.25 s, or 15 frames.
    EXPECT_NEAR(FramesUntil(uncover), 60, 1);
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(fade->IsRunning());
    // The flag reads false until the first real uncovering has been done and true from then on.
    EXPECT_TRUE(fade->IsFirst());

    auto cover2 = fade->FadeIn();
    EXPECT_NEAR(FramesUntil(cover2), 18, 1);
    auto uncover2 = fade->FadeOut();
    EXPECT_NEAR(FramesUntil(uncover2), 15, 1);
}

TEST_F(SceneFadeTest, OverlappingCallsAreNoOpsThatCompleteAtOnce) {
    MakeFade(0.3f, 0.25f);
    // Nothing to uncover: at once, and the long first uncovering is not used up.
    EXPECT_TRUE(fade->FadeOut().IsCompleted());
    EXPECT_FALSE(fade->IsFirst());
    auto first = fade->FadeIn();
    auto second = fade->FadeIn();
    // The second call does not join the fade in progress: its task is done at once while the first
    // still runs. Code that must wait for a covered screen has to wait on the first task.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
    FramesUntil(first);
    auto uncover = fade->FadeOut();
    // Still the long 60 frames, which shows that the early FadeOut with nothing to uncover did not
    // count as the first one.
    EXPECT_NEAR(FramesUntil(uncover), 60, 1);
}

TEST_F(SceneFadeTest, AZeroFadeOutHidesThePanelOnTheNextTweenUpdate) {
    MakeFade(0.0f, 0.0f);
    auto cover = fade->FadeIn();
    // A length of zero may finish inside the call or on the next frame, so both 0 and 1 are
    // accepted. Four times zero is still zero, so the first uncovering below is just as short.
    EXPECT_LE(FramesUntil(cover), 1);
    auto uncover = fade->FadeOut();
    EXPECT_LE(FramesUntil(uncover), 1);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(SceneFadeTest, FrozenTimeHoldsTheFade) {
    MakeFade(0.3f, 0.25f);
    Platform::Time::SetTimeScale(0);
    auto cover = fade->FadeIn();
    Frames(60);
    EXPECT_FALSE(cover.IsCompleted());
    Platform::Time::SetTimeScale(1);
    // The full 18 frames are still needed after the thaw, so the 60 frozen frames added no
    // progress. The fade runs on scaled time, and a scene load behind it would wait for as long as
    // the scale stays 0.
    EXPECT_NEAR(FramesUntil(cover), 18, 1);
}

}  // namespace
}  // namespace GameTest
