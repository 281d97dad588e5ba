/*
 * Plays each voice through a Mix_Chunk view that points into audio held by the decoded-clip cache.
 * Start gets the clip from Decode, picks its original samples or a resampled copy, and hands the
 * view to a free mixer channel; Stop, SetPaused and SetVolume later find that channel through
 * playing_. The mixer reads these buffers while a channel runs, so a channel is halted before its
 * view goes, and Purge keeps a clip's audio for as long as playing_ names it.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Console.h"

namespace Platform {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::TryOpen(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Balances the SDL_InitSubSystem above, as no backend exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
    int channels = 2;
    // Start turns seconds into byte offsets with these values, so they come from the opened device
    // and not from the request.
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &channels);
    backend->channels_ = channels;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop first because they still read the views and chunks released next.
    Mix_HaltChannel(-1);
    playing_.clear();
    for (auto& [id, d] : decoded_) Mix_FreeChunk(d.chunk);
    decoded_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::Decoded* SdlAudioBackend::Decode(const std::shared_ptr<AudioClip>& clip) {
    auto it = decoded_.find(clip->Id());
    if (it != decoded_.end()) return &it->second;
    const auto& bytes = clip->FileImage();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the loader close rw whether or not it succeeds. A failure is not cached, so a
    // later start of the clip decodes and reports again.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Console::Error("Audio: cannot decode '" + clip->Name() + "': " + Mix_GetError());
        return nullptr;
    }
    Purge();
    Decoded& d = decoded_[clip->Id()];
    d.owner = clip;
    d.chunk = chunk;
    return &d;
}

// An expired owner is not enough to free an entry: a voice's view may point into the chunk or a
// pitched copy, and both go with the entry. A voice that ended by itself still counts as playing
// until it is stopped or its channel is reused.
void SdlAudioBackend::Purge() {
    for (auto it = decoded_.begin(); it != decoded_.end();) {
        bool used = std::any_of(playing_.begin(), playing_.end(),
                                [&](const auto& p) { return p.second.clip == it->first; });
        if (it->second.owner.expired() && !used) {
            Mix_FreeChunk(it->second.chunk);
            it = decoded_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip,
                            const VoiceStart& start) {
    // Comes before the null check, so starting a voice with no clip just silences it.
    Stop(voice);
    if (!clip) return;
    Decoded* d = Decode(clip);
    if (!d) return;
    const std::uint8_t* base = d->chunk->abuf;
    std::size_t length = d->chunk->alen;
    int key = static_cast<int>(std::lround(start.pitch * 100.0f));
    if (key != 100 && key > 0) {
        if (format_ != AUDIO_S16SYS) {
            if (!warnedPitch_) Console::Warning("Audio: pitch needs a 16-bit device; playing at 1");
            warnedPitch_ = true;
        } else {
            // Views keep raw pointers into this buffer, so it is filled once and not resized
            // later; std::map leaves it in place when other pitches are added.
            auto& buffer = d->pitched[key];
            if (buffer.empty()) {
                // Linear resampling of interleaved 16-bit frames.
                const auto* in = reinterpret_cast<const std::int16_t*>(base);
                std::size_t frames = length / (2 * channels_);
                double rate = key / 100.0;
                std::size_t outFrames =
                    std::max<std::size_t>(1, static_cast<std::size_t>(frames / rate));
                buffer.resize(outFrames * 2 * channels_);
                auto* out = reinterpret_cast<std::int16_t*>(buffer.data());
                for (std::size_t f = 0; f < outFrames; ++f) {
                    // At pitch 1.5, 300 input frames give 200 output frames, and output frame 1
                    // reads position 1.5: i = 1, j = 2, t = 0.5, the mean of both.
                    double src = f * rate;
                    std::size_t i = std::min(static_cast<std::size_t>(src), frames - 1);
                    std::size_t j = std::min(i + 1, frames - 1);
                    double t = src - static_cast<double>(i);
                    for (int c = 0; c < channels_; ++c)
                        out[f * channels_ + c] = static_cast<std::int16_t>(
                            in[i * channels_ + c] * (1 - t) + in[j * channels_ + c] * t);
                }
            }
            base = buffer.data();
            length = buffer.size();
        }
    }
    // The offset is in clip time; a pitched copy covers the same clip in fewer frames.
    std::size_t frameBytes = static_cast<std::size_t>(channels_) * (SDL_AUDIO_BITSIZE(format_) / 8);
    double rate = key > 0 ? key / 100.0 : 1.0;
    // In a copy at pitch 2 on a 44100 Hz stereo 16-bit device, time 1.0 is frame 22050, byte
    // 88200. Truncating before the multiplication keeps the offset on a frame boundary.
    std::size_t offset = static_cast<std::size_t>(start.time * frequency_ / rate) * frameBytes;
    if (offset >= length) offset = 0;
    Playing p;
    p.clip = clip->Id();
    p.view = std::make_unique<Mix_Chunk>();
    p.view->allocated = 0;
    p.view->abuf = const_cast<std::uint8_t*>(base) + offset;
    p.view->alen = static_cast<std::uint32_t>(length - offset);
    p.view->volume = MIX_MAX_VOLUME;
    // A view with an offset holds only the tail of the clip, and looping it would repeat just that
    // tail, so such a start plays once.
    int loops = start.loop && offset == 0 ? -1 : 0;
    int channel = Mix_PlayChannel(-1, p.view.get(), loops);
    if (channel < 0) {
        if (!warnedBusy_)
            Console::Warning(std::string("Audio: no free channel: ") + Mix_GetError());
        warnedBusy_ = true;
        return;
    }
    // A channel that ended on its own may be handed out again; forget its old voice.
    std::erase_if(playing_, [channel](const auto& e) { return e.second.channel == channel; });
    Mix_Volume(channel, static_cast<int>(std::lround(start.volume * MIX_MAX_VOLUME)));
    // p.paused stays false, so lifting the listener pause resumes this voice.
    if (listenerPaused_) Mix_Pause(channel);
    p.channel = channel;
    playing_[voice] = std::move(p);
}

void SdlAudioBackend::Stop(int voice) {
    auto it = playing_.find(voice);
    if (it == playing_.end()) return;
    // Start drops the old voice of a reused channel, so this cannot cut off another voice's sound.
    Mix_HaltChannel(it->second.channel);
    playing_.erase(it);
}

// A channel runs only while neither its voice nor the listener is paused. Resuming a voice under a
// listener pause just clears its flag; SetListenerPaused(false) restarts it later.
void SdlAudioBackend::SetPaused(int voice, bool paused) {
    auto it = playing_.find(voice);
    if (it == playing_.end()) return;
    it->second.paused = paused;
    if (paused)
        Mix_Pause(it->second.channel);
    else if (!listenerPaused_)
        Mix_Resume(it->second.channel);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    auto it = playing_.find(voice);
    if (it == playing_.end()) return;
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (auto& [voice, p] : playing_) {
        if (paused)
            Mix_Pause(p.channel);
        else if (!p.paused)
            Mix_Resume(p.channel);
    }
}

}  // namespace Platform
