/*
 * Builds clips from whole sound files held in memory, reading just enough of the headers to learn
 * channels, frequency and length; the samples stay encoded. FromFileImage chooses a parser by the
 * first four bytes, and both parsers report bad input by throwing FormatError through Bad, before
 * the clip takes an id. FromSoundData encodes to WAV first and then follows the same path.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "platform/core/Errors.h"

namespace Platform {
namespace {

// Atomic, so clips created on different threads still get different ids.
std::atomic<std::uint64_t> nextClipId{1};

// Assembles little-endian bytes one at a time, so host byte order and alignment don't matter: 44
// AC 00 00 gives 44100.
std::uint32_t U32(const std::byte* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::byte* p) {
    return std::uint16_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8);
}
std::uint64_t U64(const std::byte* p) {
    return U32(p) | std::uint64_t(U32(p + 4)) << 32;
}
// The caller must make sure that four bytes are readable at p.
bool Tag(const std::byte* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

[[noreturn]] void Bad(const std::string& name, const std::string& what) {
    throw FormatError("Audio clip '" + name + "': " + what);
}

struct Header {
    int frequency = 0, channels = 0;
    std::int64_t frames = 0;
};

Header ReadWav(const std::string& name, std::span<const std::byte> b) {
    if (b.size() < 12 || !Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE"))
        Bad(name, "not a RIFF/WAVE file");
    Header h;
    int blockAlign = 0;
    bool fmt = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::uint32_t size = U32(b.data() + pos + 4);
        const std::byte* body = b.data() + pos + 8;
        std::size_t avail = b.size() - pos - 8;
        if (Tag(b.data() + pos, "fmt ")) {
            if (size < 16 || avail < 16) Bad(name, "short fmt chunk");
            h.channels = U16(body + 2);
            h.frequency = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            fmt = true;
        } else if (Tag(b.data() + pos, "data")) {
            if (!fmt) Bad(name, "data chunk before fmt chunk");
            // Guards the division below. A frequency of 2^31 or more turns negative in the cast to
            // int and is refused here too.
            if (blockAlign <= 0 || h.channels <= 0 || h.frequency <= 0)
                Bad(name, "bad sample format");
            // A truncated file plays what it has.
            std::size_t bytes = std::min<std::size_t>(size, avail);
            // Whole frames only: 1002 bytes with a block of 4 give 250 frames, and the last 2
            // bytes don't count.
            h.frames = static_cast<std::int64_t>(bytes / static_cast<std::size_t>(blockAlign));
            return h;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    Bad(name, fmt ? "no data chunk" : "no fmt chunk");
}

// Ogg pages: "OggS", version, flags, granule (8), serial, sequence, crc, segment count,
// segment table, then the packet data.
Header ReadOgg(const std::string& name, std::span<const std::byte> b) {
    // Returns the offset from a page's start to its packet data, or 0 when no complete page header
    // lies at that position.
    auto pageHeaderSize = [&](std::size_t at) -> std::size_t {
        if (at + 27 > b.size() || !Tag(b.data() + at, "OggS")) return 0;
        std::size_t segments = std::to_integer<std::size_t>(b[at + 26]);
        if (at + 27 + segments > b.size()) return 0;
        return 27 + segments;
    };
    std::size_t first = pageHeaderSize(0);
    if (first == 0) Bad(name, "not an Ogg stream");
    const std::byte* packet = b.data() + first;
    if (first + 30 > b.size() || packet[0] != std::byte{1} ||
        std::memcmp(packet + 1, "vorbis", 6) != 0)
        Bad(name, "no Vorbis identification header");
    Header h;
    h.channels = std::to_integer<int>(packet[11]);
    h.frequency = static_cast<int>(U32(packet + 12));
    if (h.channels <= 0 || h.frequency <= 0) Bad(name, "bad Vorbis sample format");
    // The granule position of the last page is the stream's frame count.
    bool found = false;
    // Searches backwards from the last position where the 27 fixed header bytes fit. The test for
    // 0 comes before the decrement because an unsigned position would wrap round.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (Tag(b.data() + at, "OggS") && pageHeaderSize(at) != 0) {
            std::uint64_t g = U64(b.data() + at + 6);
            // All ones marks a page on which no packet ends, so the search goes on to an earlier
            // page.
            if (g != ~std::uint64_t{0}) {
                h.frames = static_cast<std::int64_t>(g);
                found = true;
                break;
            }
        }
        if (at == 0) break;
    }
    if (!found) Bad(name, "no granule position");
    return h;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFileImage(std::string name,
                                                    std::vector<std::byte> bytes) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    Header h;
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) {
        h = ReadOgg(name, bytes);
        clip->format_ = AudioFileFormat::OggVorbis;
    } else {
        h = ReadWav(name, bytes);
        clip->format_ = AudioFileFormat::Wav;
    }
    clip->name_ = std::move(name);
    clip->id_ = nextClipId++;
    clip->frequency_ = h.frequency;
    clip->channels_ = h.channels;
    clip->frames_ = h.frames;
    // Moved only after parsing, because the parsers view this same buffer.
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSoundData(std::string name, const SoundData& data) {
    return FromFileImage(std::move(name), data.EncodeWav());
}

}  // namespace Platform
