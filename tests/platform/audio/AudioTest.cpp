/*
 * Tests audio from clip loading up to playback. Clip tests check lengths and formats read from
 * files, generated tones and broken images. Playback tests step a headless application frame by
 * frame against a backend that logs its commands, so durations turn into exact frame counts at
 * 1/60 s each. The last test opens the real SDL backend on its dummy driver and then forces the
 * fallback. The content root is process-wide, so tests that set it also reset it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Console.h"
#include "platform/core/RegistryLookup.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"

using namespace Platform;

namespace {

const std::filesystem::path kData = std::filesystem::path(RP_TEST_DATA_DIR) / "ui";

// The length is passed in because the images contain zero bytes, where a C string would end early.
std::vector<std::byte> Bytes(const char* text, std::size_t n) {
    std::vector<std::byte> b(n);
    std::memcpy(b.data(), text, n);
    return b;
}

TEST(AudioClip, LengthsComeFromTheHeaders) {
    ContentRoot::Set(kData);
    struct Case {
        const char* key;
        double length;
        int channels;
        AudioFileFormat format;
    } cases[] = {
        {"gen:sound/tone?hz=440&len=0.5", 0.5, 1, AudioFileFormat::Wav},
        {"sounds/tone", 0.25, 1, AudioFileFormat::OggVorbis},  // .wav missing, .ogg found
        {"sounds/stereo.wav", 0.4, 2, AudioFileFormat::Wav},   // key with its extension
    };
    AudioClipCache cache;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto clip = cache.Load(c.key);
        EXPECT_NEAR(clip->Length(), c.length, 1e-3);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Format(), c.format);
        // Comparing the shared pointers checks that the second load returns the same object, not
        // an equal copy.
        EXPECT_EQ(cache.Load(c.key), clip);  // cached
    }
    ContentRoot::ResetToDefault();
}

TEST(AudioClip, BadInputIsRefusedWithClearErrors) {
    ContentRoot::Set(kData);
    AudioClipCache cache;
    EXPECT_THROW(cache.Load("sounds/missing"), KeyNotFoundError);
    // This path would lead back into the ui folder, yet it is refused: the '..' step itself is the
    // error, wherever it ends.
    EXPECT_THROW(cache.Load("../ui/sounds/tone"), InvalidKeyError);
    EXPECT_THROW(cache.Load("/etc/passwd"), InvalidKeyError);
    EXPECT_THROW(cache.Load("gen:sprite/rect"), FormatError);
    EXPECT_THROW(cache.Load("gen:sound/whistle"), FormatError);
    EXPECT_EQ(cache.Count(), 0u);  // failures are not cached
    ContentRoot::ResetToDefault();

    const std::pair<const char*, std::vector<std::byte>> images[] = {
        {"empty", {}},
        {"text", Bytes("hello world!", 12)},
        {"no data chunk", Bytes("RIFF\x04\0\0\0WAVE", 12)},
        {"ogg without vorbis",
         Bytes("OggS\0\x02\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\x05xxxxx", 32)},
    };
    for (const auto& [name, bytes] : images) {
        SCOPED_TRACE(name);
        // A plain try block instead of EXPECT_THROW, because the message must also contain the
        // name given to the image. ADD_FAILURE does not stop the loop, so the remaining images are
        // still tried.
        try {
            AudioClip::FromFileImage(name, bytes);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        }
    }
}

class AudioFrames : public ::testing::Test {
protected:
    Application app;  // headless: 1/60 s a frame
    // Member order matters here: the system is installed into app, backend is taken from the
    // system, and the source is created last, when both exist.
    AudioSystem& audio = AudioSystem::Install(app, AudioBackendChoice::Null);
    // The reference cast throws std::bad_cast if the installed backend is of another type, so a
    // wrong setup fails before any test body runs.
    NullAudioBackend& backend = dynamic_cast<NullAudioBackend&>(audio.Backend());
    AudioClipCache cache;
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();

    std::shared_ptr<AudioClip> Tone(double seconds) {
        // std::to_string writes six decimals, so 0.5 becomes len=0.500000.
        return cache.Load("gen:sound/tone?len=" + std::to_string(seconds));
    }
    // Frames until the source stops playing (capped).
    int FramesUntilSilent(int cap = 1000) {
        // Runs a frame before each check, so the result counts the frame in which the sound ended
        // and is at least 1. Reaching the cap gives -1, which matches no expected count.
        for (int i = 1; i <= cap; ++i) {
            app.RunFrame();
            if (!source->IsPlaying()) return i;
        }
        return -1;
    }
};

TEST_F(AudioFrames, OneShotFinishesAfterItsLength) {
    std::vector<std::string> finished;
    audio.Finished().Add([&](int, const AudioClip& clip) { finished.push_back(clip.Name()); });
    auto clip = Tone(0.5);
    source->PlayOneShot(clip);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(FramesUntilSilent(), 30);  // 30 x 1/60 s
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], clip->Name());
    // Exactly two entries: the frames in between send nothing, and a sound that ends by itself
    // still produces a Stop.
    ASSERT_EQ(backend.Log().size(), 2u);
    EXPECT_EQ(backend.Log()[0].command, AudioCommand::Start);
    EXPECT_EQ(backend.Log()[1].command, AudioCommand::Stop);
    EXPECT_TRUE(backend.Sounding().empty());
}

TEST_F(AudioFrames, TimingFollowsPitchLoopPausesAndIgnoresTimeScale) {
    source->SetClip(Tone(0.5));
    source->SetPitch(2);
    source->Play();
    // At pitch 2 the 0.5 s clip lasts 0.25 s, and 0.25 * 60 = 15 frames.
    EXPECT_EQ(FramesUntilSilent(), 15);

    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    app.RunFrames(45);  // 0.75 s: wrapped once
    EXPECT_TRUE(source->IsPlaying());
    // 45 frames are 0.75 s, and 0.75 - 0.5 = 0.25 s into the second round.
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);

    source->Pause();
    app.RunFrames(30);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);
    // Must come before the listener's pause, or IsPlaying would be false below because of the
    // source's own pause.
    source->UnPause();

    AudioListener::SetPause(true);
    app.RunFrames(30);
    EXPECT_TRUE(source->IsPlaying());  // the listener's pause is not the source's
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);
    AudioListener::SetPause(false);

    app.SetTimeScale(0);  // sound runs in real time
    app.RunFrames(6);
    // 6 frames add 0.1 s to 0.25 although the time scale is zero.
    EXPECT_NEAR(source->Time(), 0.35, 1e-6);
}

TEST_F(AudioFrames, StopEndsOneShotsAndSeekingPlaysFromThere) {
    auto clip = Tone(1.0);
    source->SetClip(clip);
    source->SetTime(0.75);  // while stopped: the next Play starts there
    source->Play();
    source->PlayOneShot(Tone(0.2));
    EXPECT_NEAR(source->Time(), 0.75, 1e-6);
    // Entry 0 is the clip's Start, as Play came before PlayOneShot. 0.75 is exact in binary, so
    // plain equality works.
    EXPECT_EQ(backend.Log()[0].start.time, 0.75);
    // 1.0 - 0.75 leaves 0.25 s, or 15 frames, while the 0.2 s one-shot ends after 12.
    EXPECT_EQ(FramesUntilSilent(), 15);  // the one-shot is shorter than the remaining 0.25 s

    source->Play();
    source->PlayOneShot(Tone(0.2));
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Stop ends the clip and the one-shot together, and the position goes back to 0.
    EXPECT_EQ(audio.ActiveCount(), 0);
    EXPECT_EQ(source->Time(), 0.0);

    source->Play();
    source->SetClip(Tone(0.3));  // a new clip stops the old one
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFrames, DisablingOrDestroyingTheSourceSilencesIt) {
    source->SetClip(Tone(1.0));
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_EQ(audio.ActiveCount(), 0);
    source->GetGameObject()->SetActive(true);  // playOnAwake: starts again when enabled
    EXPECT_TRUE(source->IsPlaying());
    // From here on only audio and backend are examined, since the source goes away with its
    // object.
    Object::DestroyImmediate(source->GetGameObject());
    EXPECT_EQ(audio.ActiveCount(), 0);
    EXPECT_TRUE(backend.Sounding().empty());
}

TEST_F(AudioFrames, VolumesCombineSourceMuteGroupAndListener) {
    source->SetClip(Tone(1.0));
    source->SetGroup(AudioGroup::Music);
    source->SetVolume(0.5f);
    source->Play();
    audio.SetGroupVolume(AudioGroup::Music, 0.5f);
    audio.SetGroupVolume(AudioGroup::Sound, 0.0f);  // another group: no change
    AudioListener::SetVolume(0.5f);
    // 0.5 source * 0.5 group * 0.5 listener = 0.125. Each change reaches a sound that is already
    // playing, so the newest log entry holds the combined value.
    EXPECT_FLOAT_EQ(backend.Log().back().volume, 0.125f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(backend.Log().back().volume, 0.0f);
}

TEST_F(AudioFrames, SourcesFromTheRegistryLoadTheirClipByKey) {
    Registry reg;
    RegisterEngineClasses(reg);
    RegisterAudioClasses(reg);
    const ClassInfo* info = reg.FindByName("AudioSource");
    ASSERT_NE(info, nullptr);
    auto made = reg.CreateUnique<AudioSource>(*info);
    // std::any matches exact types, so the key is wrapped as a std::string and not left as a
    // character pointer.
    reg.SetField(reg.Ref(made.get()), "clip", std::any(std::string("gen:sound/tone?len=0.25")));
    reg.SetField(reg.Ref(made.get()), "loop", std::any(true));
    // The registry-made object serves as a template: the new component is built from it and takes
    // over its key and loop flag.
    AudioSource* copy = GameObject::Create("Music")->AddComponent<AudioSource>(*made);
    EXPECT_TRUE(copy->IsPlaying());  // awake loaded the key, playOnAwake started it
    EXPECT_TRUE(copy->Loop());
    ASSERT_NE(copy->Clip(), nullptr);
    EXPECT_NEAR(copy->Clip()->Length(), 0.25, 1e-6);

    // Has to exist before the failing load, whose message it collects. A bad key does not throw
    // from Play; the source just stays silent.
    ConsoleCapture capture;
    AudioSource* bad = GameObject::Create("Bad")->AddComponent<AudioSource>();
    bad->SetClipKey("Sounds/none");
    bad->Play();
    EXPECT_FALSE(bad->IsPlaying());
    EXPECT_FALSE(capture.Lines().empty());
}

TEST(SdlAudioBackend, PlaysOnTheDummyDeviceAndFallsBackWithoutOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto sdl = SdlAudioBackend::TryOpen(&error);
    ASSERT_NE(sdl, nullptr) << error;
    ContentRoot::Set(kData);
    AudioClipCache cache;
    auto ogg = cache.Load("sounds/tone");
    auto wav = cache.Load("sounds/stereo");
    sdl->Start(1, ogg, {1, 1, true, 0});
    sdl->Start(2, wav, {0.5f, 1.5f, false, 0.1});  // pitched copy from an offset
    sdl->SetPaused(1, true);
    sdl->SetListenerPaused(true);
    sdl->SetListenerPaused(false);
    sdl->Stop(1);
    sdl->Stop(2);
    // Still two after both stops, so decoded sound is kept beyond the playback that needed it.
    EXPECT_EQ(sdl->DecodedCount(), 2u);
    sdl.reset();
    ContentRoot::ResetToDefault();

    // SDL cannot open a driver of this name, so MakeBackend has to return the null backend with a
    // warning instead of failing.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ConsoleCapture capture;
    auto fallback = AudioSystem::MakeBackend(AudioBackendChoice::Sdl, false);
    EXPECT_STREQ(fallback->Name(), "null");
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines()[0].level, ConsoleLevel::Warning);
    // The environment belongs to the whole process, so the working driver name is put back for
    // tests that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
