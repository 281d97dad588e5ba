/*
 * Keeps the list of voices with their positions and passes each change on to the backend.
 * Application frames drive Advance, which moves the positions, wraps looping voices and ends the
 * others; the backend is never asked where a voice is. Volume and pause changes go to the backend
 * as they are, but a seek, pitch or loop change goes through Restart, since the backend takes
 * those values only at Start. Ids count up from 1, which leaves 0 free to mean no voice.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"

namespace Platform {
namespace {
constexpr float kMinPitch = 0.01f;
float SafePitch(float p) {
    // NaN, infinity, zero and negative rates all become 0.01, so a voice's position always moves
    // forward.
    return std::isfinite(p) && p > kMinPitch ? p : kMinPitch;
}
float SafeVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // The stage handler captures a raw pointer to this system, so it must be removed before the
    // object goes away. A system built directly, without Install, has no handler.
    if (app_ && handler_) app_->RemoveStageHandler(handler_);
    for (auto& v : voices_) backend_->Stop(v.id);
}

std::unique_ptr<IAudioBackend> AudioSystem::MakeBackend(AudioBackendChoice choice, bool headless) {
    // Headless matters only for Auto; an explicit Sdl choice still tries the device.
    if (choice == AudioBackendChoice::Null || (choice == AudioBackendChoice::Auto && headless))
        return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto sdl = SdlAudioBackend::TryOpen(&error)) return sdl;
    Console::Warning("Audio: no sound device (" + error + "); playing silently");
    return std::make_unique<NullAudioBackend>();
}

AudioSystem& AudioSystem::Install(Application& app, AudioBackendChoice choice) {
    if (AudioSystem* existing = app.Services().TryGet<AudioSystem>()) return *existing;
    auto system = std::make_shared<AudioSystem>(MakeBackend(choice, app.IsHeadless()));
    system->app_ = &app;
    AudioSystem* raw = system.get();
    system->handler_ = app.AddStageHandler(FrameStage::Input,
                                           [raw, &app] { raw->Advance(app.UnscaledDeltaTime()); });
    app.Services().Add<AudioSystem>(system);
    return *raw;
}

AudioSystem* AudioSystem::Current() {
    Application* app = Application::Current();
    return app ? &Install(*app) : nullptr;
}

AudioSystem* AudioSystem::Find() {
    Application* app = Application::Current();
    return app ? app->Services().TryGet<AudioSystem>() : nullptr;
}

AudioSystem::Voice* AudioSystem::Find(int voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(int voice) const {
    return const_cast<AudioSystem*>(this)->Find(voice);
}

float AudioSystem::Effective(const Voice& v) const {
    // The voice volume is clamped before it is multiplied: volume 2 in a group at 0.5 gives 0.5,
    // not 1. Group and listener volumes are clamped when set, so the product stays within 0..1.
    return SafeVolume(v.settings.volume) * groupVolume_[static_cast<int>(v.settings.group)] *
           listenerVolume_;
}

void AudioSystem::Restart(Voice& v) {
    VoiceStart start{Effective(v), v.settings.pitch, v.settings.loop, v.time};
    v.startedAt = v.time;
    backend_->Start(v.id, v.clip, start);
    // Start carries no pause flag, so a voice that was paused has to be held again after each
    // restart.
    if (v.paused) backend_->SetPaused(v.id, true);
}

int AudioSystem::Play(std::shared_ptr<AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->Length() <= 0) return 0;
    Voice v{nextVoice_++, std::move(clip), settings};
    v.settings.pitch = SafePitch(v.settings.pitch);
    v.time = std::clamp(settings.time, 0.0, v.clip->Length());
    // A start at or past the end begins at 0: 5 s into a 2 s clip clamps to 2, then becomes 0.
    if (v.time >= v.clip->Length()) v.time = 0;
    voices_.push_back(std::move(v));
    Restart(voices_.back());
    return voices_.back().id;
}

void AudioSystem::Stop(int voice) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](auto& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    backend_->Stop(voice);
}

void AudioSystem::StopAll() {
    // The list is emptied before the backend is called, and Finished is not raised for these
    // voices.
    auto voices = std::move(voices_);
    voices_.clear();
    for (auto& v : voices) backend_->Stop(v.id);
}

bool AudioSystem::IsActive(int voice) const {
    return Find(voice) != nullptr;
}
bool AudioSystem::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

void AudioSystem::SetPaused(int voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    backend_->SetPaused(voice, paused);
}

double AudioSystem::Time(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

void AudioSystem::SetTime(int voice, double time) {
    Voice* v = Find(voice);
    if (!v) return;
    double len = v->clip->Length();
    v->time = std::isfinite(time) ? std::clamp(time, 0.0, len) : 0.0;
    if (v->time >= len) v->time = 0;
    Restart(*v);
}

void AudioSystem::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->settings.volume = volume;
    backend_->SetVolume(voice, Effective(*v));
}

void AudioSystem::SetPitch(int voice, float pitch) {
    Voice* v = Find(voice);
    // Compares with the corrected value, because that is what is stored. Setting -1 twice restarts
    // the voice at most once, as both become 0.01.
    if (!v || v->settings.pitch == SafePitch(pitch)) return;
    v->settings.pitch = SafePitch(pitch);
    Restart(*v);
}

void AudioSystem::SetLoop(int voice, bool loop) {
    Voice* v = Find(voice);
    if (!v || v->settings.loop == loop) return;
    v->settings.loop = loop;
    Restart(*v);
}

const AudioClip* AudioSystem::Clip(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip.get() : nullptr;
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (listenerPaused_ == paused) return;
    listenerPaused_ = paused;
    backend_->SetListenerPaused(paused);
}

void AudioSystem::PushVolumes() {
    for (auto& v : voices_) backend_->SetVolume(v.id, Effective(v));
}

void AudioSystem::SetListenerVolume(float volume) {
    // Stored before PushVolumes, which recomputes every voice's volume from it.
    listenerVolume_ = SafeVolume(volume);
    PushVolumes();
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    groupVolume_[static_cast<int>(group)] = SafeVolume(volume);
    PushVolumes();
}

void AudioSystem::Advance(double seconds) {
    // The negated test also turns away NaN, which would otherwise spoil every position.
    if (listenerPaused_ || !(seconds > 0)) return;
    // Ended voices are collected first because Stop erases from voices_, which must not happen
    // while the loop walks it. The shared pointer keeps the clip alive for the Finished handlers
    // after its voice is gone.
    std::vector<std::pair<int, std::shared_ptr<AudioClip>>> ended;
    for (auto& v : voices_) {
        if (v.paused) continue;
        double len = v.clip->Length();
        v.time += seconds * v.settings.pitch;
        // Sums of frame deltas fall a hair short of round lengths; a microsecond is no sound.
        if (v.time < len - 1e-6) continue;
        if (v.settings.loop) {
            // The overshoot is kept: a 2 s clip that reaches 2.1 s goes on from 0.1 s.
            v.time = std::fmod(v.time, len);
            // A position just short of the end passes the tolerance above but is left alone by
            // fmod. For a 2 s clip 1.9999995 would stay there, so it is set to 0.
            if (v.time > len - 1e-6) v.time = 0;
            // A voice started mid-clip played only the tail; start the next round.
            if (v.startedAt != 0) Restart(v);
        } else {
            ended.emplace_back(v.id, v.clip);
        }
    }
    for (auto& [id, clip] : ended) {
        // The voice is removed before its handlers run, so IsActive is already false for it when
        // they are called.
        Stop(id);
        finished_.Invoke(id, *clip);
    }
}

}  // namespace Platform
