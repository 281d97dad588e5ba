/*
 * Exercises the audio service from request to returned source: one-shots, loops, the music track,
 * pausing, volumes and shutdown. A play request returns at once; its clip and then a pooled source
 * arrive in later frames, so the tests wait with RunUntil before they look. Many cases sit in that
 * gap, where a stop, a second request or a disposed pool has to win over a load that ends late.
 * Spawned and Pooled show whether each source went back exactly once, and the audio system's
 * active count shows what is really sounding.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Transform.h"
#include "tests/framework/foundation/AudioFixture.h"

namespace FoundationTest {
namespace {

using Platform::AudioSource;
using Platform::ConsoleLevel;

// Searched for as part of a console line, so the double space and the exclamation marks have to
// stay exactly as the service writes them.
constexpr const char* kEngineWarning =
    "You already played  looping - Sounds/Engine!!!!, do you want to play it again?";

using AudioServiceTest = AudioFixture;

TEST_F(AudioServiceTest, OneShotTakesAPooledSourceAndReturnsItWhenTheClipHasPlayed) {
    EXPECT_EQ(AudioService::Instance(), audio.get());
    audio->PlaySound("Sounds/Click");
    ASSERT_TRUE(RunUntil([&] { return system->ActiveCount() == 1; }));
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(Pooled(), 0);
    Platform::GameObject* first = SourcePool()->spawnedObjects.front().Get();
    EXPECT_EQ(system->GroupVolume(Platform::AudioGroup::Sound), 1.0f);

    // 0.15 s is 9 frames, short of the clip's end. The second 0.15 s brings the total to 18 frames
    // or 0.3 s, past the end, so the source must be back by then.
    RunFor(0.15);  // the clip lasts 0.25 s
    EXPECT_EQ(Spawned(), 1) << "still playing";
    RunFor(0.15);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(Pooled(), 1);
    EXPECT_EQ(system->ActiveCount(), 0);

    // The next play reuses that copy instead of making another.
    audio->PlaySound("Sounds/Click", false, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return Spawned() == 1; }));
    EXPECT_EQ(SourcePool()->spawnedObjects.front().Get(), first);
    ASSERT_FALSE(Backend().Log().empty());
    // The last start in the backend's log belongs to the second play. Its volume of 0.5 shows that
    // a reused source takes the new request's volume and keeps nothing from the first.
    EXPECT_FLOAT_EQ(Backend().Log().back().start.volume, 0.5f);
}

TEST_F(AudioServiceTest, OneShotSourceStaysOutWhileTimeStands) {
    audio->PlaySound("Sounds/Click");
    ASSERT_TRUE(RunUntil([&] { return Spawned() == 1; }));
    // Frames go on at scale 0, but scaled time adds nothing. The clip ends after 0.25 s of the
    // second that follows, while the wait that returns the source makes no progress.
    app->SetTimeScale(0);
    RunFor(1.0);
    EXPECT_EQ(system->ActiveCount(), 0) << "the sound itself runs in real time";
    EXPECT_EQ(Spawned(), 1) << "its source waits for game time";
    app->SetTimeScale(1);
    // 21 frames at normal speed, enough for the whole 0.25 s wait even if none of it had passed
    // before the stop.
    RunFor(0.35);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, SecondLoopOfAKeyWarnsOnceAndLeavesOneSourceOut) {
    // Both loads overlap: the duplicate is found when the second source is ready.
    audio->PlaySound("Sounds/Engine", true, 0.8f, 0.0f);
    audio->PlaySound("Sounds/Engine", true, 0.8f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return Count(ConsoleLevel::Warning, "already played") > 0; }));
    // The first warning has already ended the wait above. This extra second gives a repeated
    // warning time to show up before the exact count.
    RunFor(1.0);
    EXPECT_EQ(Count(ConsoleLevel::Warning, kEngineWarning), 1u);
    EXPECT_EQ(audio->LoopingCount(), 1u);
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(Pooled(), 1) << "the second source went back";
    AudioSource* loop = audio->LoopingSource("Sounds/Engine");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsPlaying()) << "a loop outlives its 0.5 s clip";
    EXPECT_FLOAT_EQ(loop->Volume(), 0.8f);

    // No frame runs between the stop and the checks: the loops are forgotten and their sources
    // returned within the call.
    audio->StopAllSound();
    EXPECT_EQ(audio->LoopingCount(), 0u);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(system->ActiveCount(), 0);

    // The key is free again after the stop. Had its entry remained, this play would raise the
    // warning count to 2.
    audio->PlaySound("Sounds/Engine", true);
    ASSERT_TRUE(RunUntil([&] { return audio->LoopingCount() == 1; }));
    EXPECT_EQ(Count(ConsoleLevel::Warning, "already played"), 1u) << "a fresh loop after a stop";
}

TEST_F(AudioServiceTest, LoopFadesInOverItsFadeTime) {
    audio->PlaySound("Sounds/Engine", true, 0.6f, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return audio->LoopingSource("Sounds/Engine") != nullptr; }));
    AudioSource* loop = audio->LoopingSource("Sounds/Engine");
    EXPECT_LT(loop->Volume(), 0.1f);
    // Halfway through the 0.5 s fade the volume is 0.6 * 0.25 / 0.5 = 0.3. One frame changes it by
    // 0.02, so the tolerance of 0.03 allows for a frame of offset.
    RunFor(0.25);
    EXPECT_NEAR(loop->Volume(), 0.3f, 0.03f);
    // Runs well past the end of the fade, where the volume must rest at exactly 0.6 and not climb
    // further.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.6f);
}

TEST_F(AudioServiceTest, StopAllSoundDropsPlaysStillLoadingAndLeavesTheMusic) {
    audio->StopAll();  // nothing playing: nothing happens
    audio->PlayPlayList("Music/Theme");
    ASSERT_TRUE(RunUntil([&] { return audio->IsPlayingPlayList(); }));
    // Neither request gets a frame before the stop, so no source of theirs is out yet. The stop
    // has to cancel pending plays as well as end sounding ones; the half second afterwards gives a
    // late load the chance to appear.
    audio->PlaySound("Sounds/Engine", true);
    audio->PlaySound("Sounds/Click");
    audio->StopAllSound();
    RunFor(0.5);
    EXPECT_EQ(audio->LoopingCount(), 0u);
    EXPECT_EQ(Spawned(), 1) << "only the music's source is out";
    EXPECT_TRUE(audio->IsPlayingPlayList());
    audio->StopAll();
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(audio->MusicAudioSource(), nullptr);
}

TEST_F(AudioServiceTest, MusicControlsActOnTheMusicSourceOnly) {
    // -1 stands for no music, which keeps it apart from 0, the start of a track.
    EXPECT_EQ(audio->GetPlayListTime(), -1.0f);
    EXPECT_FALSE(audio->IsPlayingPlayList());
    audio->SetPlayListTime(1);  // no music: ignored
    audio->PausePlayList();
    audio->ResumePlayList();

    audio->PlayPlayList("Music/Theme", false, 1.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return audio->IsPlayingPlayList(); }));
    AudioSource* music = audio->MusicAudioSource();
    EXPECT_EQ(music->Group(), Platform::AudioGroup::Music);
    EXPECT_TRUE(music->Loop());
    RunFor(0.5);
    // The tolerance of 0.02 s is a little more than one frame at 60 Hz.
    EXPECT_NEAR(audio->GetPlayListTime(), 0.5f, 0.02f);

    audio->PausePlayList();
    EXPECT_FALSE(audio->IsPlayingPlayList());
    // Half a second passes while paused. A position that ran on would read about 1.0 after the
    // resume.
    RunFor(0.5);
    audio->ResumePlayList();
    EXPECT_TRUE(audio->IsPlayingPlayList());
    EXPECT_NEAR(audio->GetPlayListTime(), 0.5f, 0.02f) << "resumed where it paused";

    audio->SetPlayListTime(1.5f);
    audio->SetPlayListPitch(2.0f);
    // With looping left on, the position would wrap round at the end of the clip and the track
    // would still be playing.
    audio->SetPlayListLoop(false);
    RunFor(0.3);  // 0.25 s at double speed reaches the end of the 2 s clip
    EXPECT_FALSE(audio->IsPlayingPlayList());
    EXPECT_EQ(audio->MusicAudioSource(), music) << "a finished track keeps its source";
    audio->StopAllPlayList();
    EXPECT_EQ(audio->MusicAudioSource(), nullptr);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, NewTrackReturnsTheOldSourceBeforeItLoads) {
    audio->PlayPlayList("Music/Theme");
    ASSERT_TRUE(RunUntil([&] { return audio->IsPlayingPlayList(); }));
    audio->PlayPlayList("Music/Missing");
    // Checked without running a frame: the old track's source is returned inside the call, so a
    // load that fails later cannot bring the old music back.
    EXPECT_EQ(audio->MusicAudioSource(), nullptr);
    EXPECT_EQ(Spawned(), 0);
    // PlayPlayList itself does not throw for a bad key; the failure arrives later as one exception
    // line in the console.
    EXPECT_TRUE(RunUntil([&] { return Count(ConsoleLevel::Exception, "Music/Missing") == 1; }));
    RunFor(0.2);
    EXPECT_EQ(audio->MusicAudioSource(), nullptr) << "a track that cannot load leaves silence";
    EXPECT_EQ(system->ActiveCount(), 0);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, OnlyTheLastOfOverlappingTracksPlays) {
    audio->PlayPlayList("Music/Theme");
    // Requested with no frame in between, so both loads are under way together. The last request
    // has to win whichever load ends first, and the loser must not keep a source.
    audio->PlayPlayList("Music/Credits");
    ASSERT_TRUE(RunUntil([&] { return audio->MusicAudioSource() != nullptr; }));
    RunFor(0.5);
    EXPECT_EQ(audio->MusicAudioSource()->Clip()->Name(), "Music/Credits");
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(system->ActiveCount(), 1);

    // A stop after a request wins over the request's late load as well.
    audio->PlayPlayList("Music/Theme");
    audio->StopPlayList();
    RunFor(0.5);
    EXPECT_EQ(audio->MusicAudioSource(), nullptr);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, PauseEverythingHoldsAllAndResumeKeepsWhatWasPausedBefore) {
    audio->PlayPlayList("Music/Theme", false, 1.0f, 0.0f);
    audio->PlaySound("Sounds/Engine", true, 1.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return system->ActiveCount() == 2; }));
    // Leaves one source paused and one playing when PauseEverything is called. ResumeEverything
    // may restart just the one that it paused itself.
    audio->PausePlayList();

    audio->PauseEverything();
    EXPECT_TRUE(Platform::AudioListener::Pause());
    EXPECT_TRUE(audio->LoopingSource("Sounds/Engine")->IsPaused());
    audio->ResumeEverything();
    EXPECT_FALSE(Platform::AudioListener::Pause());
    EXPECT_TRUE(audio->LoopingSource("Sounds/Engine")->IsPlaying());
    EXPECT_FALSE(audio->IsPlayingPlayList()) << "paused by its owner before, still paused";
}

TEST_F(AudioServiceTest, VolumesFollowTheSettingsOnceUserDataIsLoaded) {
    setting->MusicValue->SetValue(0.3f);
    EXPECT_EQ(system->GroupVolume(Platform::AudioGroup::Music), 1.0f) << "defaults until loaded";

    // The data loader copies the loaded object's properties into the shared settings.
    setting->SoundValue = std::make_shared<Platform::ReactiveProperty<float>>(0.6f);
    // The signal makes the service apply both values and follow the property objects present now.
    // SoundValue was replaced above, so a subscription to the earlier object would miss the change
    // to 0.2 below.
    bus->Fire<UserDataLoadedSignal>();
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Sound), 0.6f);
    setting->SoundValue->SetValue(0.2f);
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Sound), 0.2f);

    audio->Dispose();
    setting->MusicValue->SetValue(0.9f);
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Music), 0.3f) << "unsubscribed";
    // The setting is 0.9 by now. Music staying at 0.3 shows that Dispose also left the bus, not
    // just the properties.
    bus->Fire<UserDataLoadedSignal>();
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Music), 0.3f);
}

TEST_F(AudioServiceTest, PreCreatedPoolServesThePlays) {
    Platform::GameObject* root = Platform::GameObject::Create("Pools");
    Platform::Object::DontDestroyOnLoad(root);
    auto created = pools->CreatePool(AudioService::AudioSourceKey, 3, root->GetTransform());
    ASSERT_TRUE(RunUntil([&] { return created.IsCompleted(); }));
    EXPECT_EQ(Pooled(), 3);
    // Three requests in a row with no frame between them, so each needs a source of its own and
    // together they empty the pool.
    for (int i = 0; i < 3; ++i) audio->PlaySound("Sounds/Click");
    ASSERT_TRUE(RunUntil([&] { return system->ActiveCount() == 3; }));
    EXPECT_EQ(Spawned(), 3);
    EXPECT_EQ(Pooled(), 0) << "no copy beyond the three";
}

TEST_F(AudioServiceTest, SourcesGoneWithTheirSceneAreForgotten) {
    audio->PlaySound("Sounds/Engine", true);
    audio->PlayPlayList("Music/Theme");
    ASSERT_TRUE(RunUntil([&] { return audio->LoopingCount() == 1 && audio->IsPlayingPlayList(); }));
    // The pool's default root lives in the active scene: a single load destroys every source.
    app->Scenes().LoadScene("Next");
    // The service still has entries for these sources, but the objects are destroyed. The lookups
    // must report null and not hand out a dead source.
    EXPECT_EQ(audio->LoopingSource("Sounds/Engine"), nullptr);
    EXPECT_EQ(audio->MusicAudioSource(), nullptr);
    EXPECT_FALSE(audio->IsPlayingPlayList());
    // The old entry for this key must not count as a duplicate, or the new loop would be refused
    // with a warning.
    audio->PlaySound("Sounds/Engine", true);
    ASSERT_TRUE(RunUntil([&] { return audio->LoopingSource("Sounds/Engine") != nullptr; }));
    EXPECT_EQ(Count(ConsoleLevel::Warning, "already played"), 0u);
    audio->StopAll();
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, SourceTakenBackByOthersIsNotReturnedTwice) {
    audio->PlaySound("Sounds/Click");
    ASSERT_TRUE(RunUntil([&] { return Spawned() == 1; }));
    // Takes the source back while the first play is still waiting for its clip to end. The second
    // play then gets the pooled copy, so the first may no longer return it when its wait is over.
    pools->RecycleAll();  // someone empties every pool
    audio->PlaySound("Sounds/Click");
    ASSERT_TRUE(RunUntil([&] { return Spawned() == 1; }));
    RunFor(0.15);
    // The first one-shot's wait ends now; its source is the second play's.
    RunFor(0.15);
    EXPECT_EQ(Count(ConsoleLevel::Exception, "recycle"), 0u);
    EXPECT_EQ(Spawned(), 0) << "returned once, by the play that holds it";
}

TEST_F(AudioServiceTest, SenderPlaysOnItsOwnSourceAndBadKeysTakeNothing) {
    auto* own = Platform::GameObject::Create("Button")->AddComponent<AudioSource>();
    audio->PlaySound("Sounds/Click", own);
    ASSERT_TRUE(RunUntil([&] { return system->ActiveCount() == 1; }));
    EXPECT_EQ(SourcePool(), nullptr) << "no pooled source for a sender";

    // Both forms, one-shot and loop, meet a key with no clip. The clip is loaded before a source
    // is taken, so the failure comes before the pool is even created.
    audio->PlaySound("Sounds/Nothing");
    audio->PlaySound("Sounds/Nothing", true);
    EXPECT_TRUE(RunUntil([&] { return Count(ConsoleLevel::Exception, "Sounds/Nothing") == 2; }));
    RunFor(0.2);
    EXPECT_EQ(SourcePool(), nullptr);
    EXPECT_EQ(audio->LoopingCount(), 0u);
}

// At shutdown the container goes first, then the scenes; loads still under way end in the
// scheduler's drain. From the pool's tear-down on, those loads make nothing: a source made then
// would sit in no scene, and nothing would destroy it.
TEST_F(AudioServiceTest, LoadsEndingAfterThePoolIsDisposedMakeNoSource) {
    audio->PlaySound("Sounds/Click");  // its clip and then its pooled source still to load
    // The service offers no handle to wait on, so these two loads of the same template and clip
    // tell when the pending work is done.
    auto spawn = pools->Spawn(std::string("AudioSource"));
    auto clip = assets->LoadAssetAsync<Platform::AudioClip>("Sounds/Click").ToTask();
    audio->Dispose();
    pools->Dispose();
    ASSERT_TRUE(RunUntil([&] { return spawn.IsCompleted() && clip.IsCompleted(); }));
    // A spawn cut off by the pool's disposal ends as cancelled, so a caller waiting on it gets an
    // exception and no object.
    EXPECT_THROW(spawn.GetResult(), Platform::OperationCanceledError);
    // Every load has ended: what is left runs on the main thread, in the next frames.
    app->RunFrames(5);
    EXPECT_EQ(SourcePool(), nullptr) << "no pool, no source made";
    EXPECT_EQ(system->ActiveCount(), 0);
}

TEST_F(AudioServiceTest, ContainerMakesOneEagerServiceBehindItsInterface) {
    // Instance() holds one service for the whole process, so the fixture's own is destroyed before
    // the container makes another.
    audio->Dispose();
    audio.reset();
    Platform::DiContainer container;
    // The container works with the fixture's own objects, so the bus and the settings used below
    // are the ones its service listens to.
    container.Bind<Platform::SignalBus>().FromInstance(bus);
    container.Bind<SoundSetting>().FromInstance(setting);
    container.Bind<Tovarin::Scripts::AssetLibrary::IGameAssets>().FromInstance(
        std::static_pointer_cast<Tovarin::Scripts::AssetLibrary::IGameAssets>(assets));
    container.Bind<ObjectPoolManager>().FromInstance(pools);
    container
        .Bind<Tovarin::Scripts::Utilities::LogService::ILogService,
              Tovarin::Scripts::Utilities::LogService::LogService>()
        .AsSingle();
    container.BindInterfacesTo<AudioService>().AsCached().NonLazy();
    // Makes the non-lazy service and runs its Initialize before anything has been resolved.
    container.Start();
    auto first = container.Resolve<Tovarin::Scripts::Utilities::IAudioService>();
    EXPECT_EQ(first, container.Resolve<Tovarin::Scripts::Utilities::IAudioService>());
    EXPECT_EQ(first.get(),
              static_cast<Tovarin::Scripts::Utilities::IAudioService*>(AudioService::Instance()));
    setting->MusicValue->SetValue(0.4f);
    bus->Fire<UserDataLoadedSignal>();  // the Initialize hook subscribed
    EXPECT_FLOAT_EQ(system->GroupVolume(Platform::AudioGroup::Music), 0.4f);
    // The test's own reference goes first, so that it cannot keep the service alive beyond the
    // container's Dispose.
    first.reset();
    container.Dispose();
    EXPECT_EQ(AudioService::Instance(), nullptr);
}

}  // namespace
}  // namespace FoundationTest
