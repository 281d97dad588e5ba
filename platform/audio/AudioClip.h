#pragma once
// AudioClip: one sound, held as the bytes of a WAV or Ogg Vorbis file image plus what its
// header says (sample rate, channels, frames, so Length() is exact without decoding).
//
// Clips are immutable and shared through std::shared_ptr; backends keep their own decoded
// copy per Id(). FromFileImage checks the container: a WAV needs RIFF/WAVE with a "fmt " and
// a "data" chunk; an Ogg stream needs a Vorbis identification header and a last page with a
// granule position. Anything else throws FormatError naming the clip. Sounds made by the
// content layer (`gen:sound/...`) become clips through FromSoundData. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/content/ProceduralContent.h"

namespace Platform {

enum class AudioFileFormat { Wav, OggVorbis };

class AudioClip {
public:
    static std::shared_ptr<AudioClip> FromFileImage(std::string name, std::vector<std::byte> bytes);
    static std::shared_ptr<AudioClip> FromSoundData(std::string name, const SoundData& data);

    const std::string& Name() const { return name_; }
    // Unique for the run.
    std::uint64_t Id() const { return id_; }
    AudioFileFormat Format() const { return format_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    std::int64_t Samples() const { return frames_; }  // frames (samples per channel)
    double Length() const {
        return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0;
    }
    const std::vector<std::byte>& FileImage() const { return bytes_; }

private:
    AudioClip() = default;

    std::string name_;
    std::uint64_t id_ = 0;
    AudioFileFormat format_ = AudioFileFormat::Wav;
    int frequency_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::byte> bytes_;
};

}  // namespace Platform
