#pragma once
// `gen:` content keys: small procedural sprites and sounds as plain data, so the content pack
// stays text. Render turns a SpriteData into a texture, audio turns a SoundData into a clip.
//
//   gen:sprite/<shape>?size=64&color=#ff0000
//       shapes: rect (alias square), circle, triangle (pointing up), roundrect (radius=px),
//       ring (thickness=px). size=N sets width and height; w=, h= set them one by one
//       (default 64). color= is #rgb, #rrggbb, #rrggbbaa (also %23 for '#') or a name
//       (white, black, red, green, blue, yellow, cyan, magenta, gray, clear); default white.
//       Pixels outside the shape are transparent (0,0,0,0); edges get one pixel of coverage.
//   gen:sound/<wave>?hz=440&len=0.2
//       waves: tone (alias sine), square, saw, noise (seeded, deterministic). len in seconds
//       (default 0.2), hz (default 440), volume 0..1 (default 0.5), rate (default 44100),
//       fade= seconds of linear fade in and out (default 0).
//
// Malformed keys (unknown kind, shape, wave or parameter, bad number or colour) throw
// FormatError naming the key. Sizes are capped (4096 px per side, 60 s, 8..192 kHz) so a bad
// key cannot exhaust memory. Pure functions; safe on any thread.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

// RGBA, 8 bits per channel, rows top to bottom, no padding (SDL_PIXELFORMAT_RGBA32 order).
struct SpriteData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    struct Rgba {
        std::uint8_t r, g, b, a;
        bool operator==(const Rgba&) const = default;
    };
    Rgba At(int x, int y) const;
};

// Signed 16-bit PCM, interleaved by channel (the generators make mono).
struct SoundData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    double LengthSeconds() const;
    // The same samples as a RIFF/WAVE file image, for loaders that want a file.
    std::vector<std::byte> EncodeWav() const;
};

class ProceduralContent {
public:
    static constexpr std::string_view kPrefix = "gen:";
    static bool IsGeneratedKey(std::string_view key) { return key.starts_with(kPrefix); }
    static bool IsSpriteKey(std::string_view key) { return key.starts_with("gen:sprite/"); }
    static bool IsSoundKey(std::string_view key) { return key.starts_with("gen:sound/"); }

    static SpriteData MakeSprite(std::string_view key);
    static SoundData MakeSound(std::string_view key);
};

}  // namespace Platform
