/*
 * Builds sprites and sounds from the text of a key alone, so the same key gives the same data.
 * Parse() splits the key into kind, name and parameters; MakeSprite() and MakeSound() then reject
 * unknown parameters, read the others with defaults and ranges, and compute pixels or samples.
 * Each sprite shape is a signed distance function that Cover() turns into smooth-edged pixels.
 * Malformed keys end in Bad(), which throws a FormatError quoting the whole key.
 */
#include "platform/content/ProceduralContent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "platform/core/Errors.h"

namespace Platform {
namespace {

// These limits bound what one key can allocate: a 4096x4096 sprite takes 64 MiB, and 60 seconds at
// the highest rate is 11,520,000 samples.
constexpr int kMaxSide = 4096;
constexpr double kMaxSeconds = 60.0;

[[noreturn]] void Bad(std::string_view key, const std::string& why) {
    throw FormatError("Bad generated content key '" + std::string(key) + "': " + why);
}

struct ParsedKey {
    std::string kind;  // "sprite" or "sound"
    std::string name;  // shape or wave
    // std::less<> lets Number() look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> params;
};

std::string PercentDecode(std::string_view key, std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            int value = 0;
            // Both characters after '%' must exist and be consumed, so "%2" and "%2g" are refused.
            // "%23" gives '#', which is how a colour such as #ff0000 can be written in a key.
            if (i + 2 >= s.size() ||
                std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16).ptr !=
                    s.data() + i + 3) {
                Bad(key, "bad percent escape");
            }
            out.push_back(static_cast<char>(value));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Splits "gen:sprite/circle?size=32&color=%23f00" into kind "sprite", name "circle", size "32" and
// color "#f00". The name runs from the first slash to the '?', and values are percent-decoded
// while names are not.
ParsedKey Parse(std::string_view key) {
    if (!key.starts_with(ProceduralContent::kPrefix)) Bad(key, "it does not start with 'gen:'");
    std::string_view rest = key.substr(ProceduralContent::kPrefix.size());
    std::string_view query;
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    auto slash = rest.find('/');
    if (slash == std::string_view::npos) Bad(key, "expected gen:<kind>/<name>");
    ParsedKey parsed{std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1)), {}};
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Tolerates "a=1&&b=2" and a trailing '&'.
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0)
            Bad(key, "parameter '" + std::string(pair) + "' has no value");
        // A repeated name keeps its last value. "a=" is accepted here with an empty value, which
        // Number() and ParseColor() then refuse.
        parsed.params[std::string(pair.substr(0, eq))] = PercentDecode(key, pair.substr(eq + 1));
    }
    return parsed;
}

double Number(std::string_view key, const ParsedKey& p, std::string_view name, double fallback,
              double lo, double hi) {
    auto it = p.params.find(name);
    // The fallback is returned without a range check, so callers must pass one that already suits
    // them.
    if (it == p.params.end()) return fallback;
    const std::string& text = it->second;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one finite number: "12px", "inf" and an empty value are refused.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        Bad(key, "parameter '" + std::string(name) + "' is not a number: '" + text + "'");
    }
    if (value < lo || value > hi) {
        Bad(key, "parameter '" + std::string(name) + "' is out of range: " + text);
    }
    return value;
}

// Catches a misspelt name, which would otherwise silently leave the default in force. The list
// covers a whole kind, so a radius on a circle is accepted and has no effect.
void CheckKnown(std::string_view key, const ParsedKey& p,
                std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : p.params) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            Bad(key, "unknown parameter '" + name + "'");
        }
    }
}

SpriteData::Rgba ParseColor(std::string_view key, std::string_view text) {
    static const std::map<std::string_view, SpriteData::Rgba> kNames = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},       {"green", {0, 255, 0, 255}},
        {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
        {"gray", {128, 128, 128, 255}},  {"grey", {128, 128, 128, 255}},
        {"clear", {0, 0, 0, 0}}};
    if (auto it = kNames.find(text); it != kNames.end()) return it->second;
    // Throws, and declares a return type only so that it can stand in a return statement.
    auto bad = [&]() -> SpriteData::Rgba { Bad(key, "bad colour '" + std::string(text) + "'"); };
    if (text.empty() || text.front() != '#') return bad();
    std::string_view hex = text.substr(1);
    // All digits are checked up front because byteAt() ignores the result of from_chars.
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return bad();
    }
    auto byteAt = [&](size_t i, size_t width) {
        unsigned v = 0;
        std::from_chars(hex.data() + i, hex.data() + i + width, v, 16);
        // One digit stands for itself doubled: 'f' gives 15 * 17 = 255 and '8' gives 136, the same
        // as "88". So "#f80" equals "#ff8800".
        return static_cast<std::uint8_t>(width == 1 ? v * 17 : v);
    };
    switch (hex.size()) {
        case 3:
            return {byteAt(0, 1), byteAt(1, 1), byteAt(2, 1), 255};
        case 4:
            return {byteAt(0, 1), byteAt(1, 1), byteAt(2, 1), byteAt(3, 1)};
        case 6:
            return {byteAt(0, 2), byteAt(2, 2), byteAt(4, 2), 255};
        case 8:
            return {byteAt(0, 2), byteAt(2, 2), byteAt(4, 2), byteAt(6, 2)};
        default:
            return bad();
    }
}

// Signed distance to a rounded box centred at the origin (negative inside).
double RoundBoxDistance(double px, double py, double hx, double hy, double r) {
    // qx and qy measure how far the point lies beyond a box shrunk by r on each side. For hx = hy
    // = 10 and r = 0, the point (13, 14) gives 3 and 4, a distance of 5; the point (7, 0) gives -3
    // and -10, and the nearer side wins with -3.
    double qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
    // The same value as the hypotenuse where one side is 0 (most pixels), without its cost.
    const double mx = std::max(qx, 0.0), my = std::max(qy, 0.0);
    const double outside = mx == 0.0 ? my : my == 0.0 ? mx : std::hypot(mx, my);
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Coverage of each pixel from the signed distance at its centre, falling off over one pixel.
template <class Distance>
void Cover(SpriteData& sprite, SpriteData::Rgba color, const Distance& distance) {
    const int w = sprite.width, h = sprite.height;
    const double hx = w / 2.0, hy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double d = distance(x + 0.5 - hx, y + 0.5 - hy);
            // A centre exactly on the edge is half covered, and half a pixel either way gives full
            // or no coverage. With alpha 255 and d = 0 the stored alpha is 128.
            double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            // Untouched pixels keep the transparent black that MakeSprite() filled in.
            if (coverage <= 0) continue;
            auto* px = &sprite.pixels[(static_cast<size_t>(y) * w + x) * 4];
            // The colour is stored at full strength and coverage scales alpha alone, so the pixels
            // are not premultiplied.
            px[0] = color.r;
            px[1] = color.g;
            px[2] = color.b;
            px[3] = coverage >= 1.0 ? color.a
                                    : static_cast<std::uint8_t>(std::lround(color.a * coverage));
        }
    }
}

// Signed distance to the line through a->b, negative on the side where the triangle's
// vertices are listed (apex, bottom left, bottom right in y-down space).
double EdgeDistance(double px, double py, double ax, double ay, double bx, double by) {
    double ex = bx - ax, ey = by - ay;
    double len = std::hypot(ex, ey);
    // The cross product divided by the edge length is the distance in pixels. Swapping a and b
    // flips the sign, so the three edges must be passed in the same turning order. The points must
    // differ, which holds for sprites at least one pixel wide and high.
    return -((px - ax) * ey - (py - ay) * ex) / len;
}

}  // namespace

SpriteData::Rgba SpriteData::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw OutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is outside a " + std::to_string(width) + "x" +
                              std::to_string(height) + " sprite");
    }
    // Rows are stored one after another from y = 0, with four bytes per pixel.
    const auto* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

double SoundData::LengthSeconds() const {
    // Avoids dividing by zero for a sound that has not been filled in.
    if (sampleRate <= 0 || channels <= 0) return 0;
    // `samples` counts the values of all channels together: 8820 mono samples at 44100 Hz last 0.2
    // seconds.
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

// Writes a 44-byte WAV header followed by 16-bit samples. put() emits the lowest byte first, so
// the result is little-endian on any host.
std::vector<std::byte> SoundData::EncodeWav() const {
    std::vector<std::byte> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own eight leading bytes: 44 - 8 = 36, plus the data. For 8820
    // samples that is 36 + 17640 = 17676.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // Length of the format fields that follow: encoding, channels, sample rate, bytes per second,
    // bytes per frame and bits per sample.
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (auto s : samples) put(static_cast<std::uint16_t>(s), 2);
    return out;
}

SpriteData ProceduralContent::MakeSprite(std::string_view key) {
    ParsedKey p = Parse(key);
    if (p.kind != "sprite") Bad(key, "not a sprite key");
    CheckKnown(key, p, {"size", "w", "h", "color", "radius", "thickness"});
    // `size` is the default for both sides and w or h overrides one of them: "size=32&h=10" gives
    // 32x10. Fractions are cut off afterwards, and the lower limit of 1 keeps both sides from
    // becoming 0.
    const double size = Number(key, p, "size", 64, 1, kMaxSide);
    const int w = static_cast<int>(Number(key, p, "w", size, 1, kMaxSide));
    const int h = static_cast<int>(Number(key, p, "h", size, 1, kMaxSide));
    const auto colorIt = p.params.find("color");
    const SpriteData::Rgba color = colorIt == p.params.end() ? SpriteData::Rgba{255, 255, 255, 255}
                                                             : ParseColor(key, colorIt->second);
    const double hx = w / 2.0, hy = h / 2.0;
    const double minHalf = std::min(hx, hy);

    SpriteData sprite;
    sprite.width = w;
    sprite.height = h;
    sprite.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    // Signed distance in pixels from the pixel centre (relative to the sprite centre) to the
    // shape's edge.
    if (p.name == "rect" || p.name == "square") {
        // Pixel centres in the outermost rows and columns lie half a pixel inside the edge, so
        // they get full coverage and the border stays sharp.
        Cover(sprite, color, [&](double x, double y) { return RoundBoxDistance(x, y, hx, hy, 0); });
    } else if (p.name == "roundrect") {
        // The radius may not exceed half the shorter side, or the shrunken box in
        // RoundBoxDistance() would have a negative size. A 64x64 sprite defaults to 32 / 4 = 8.
        const double r = Number(key, p, "radius", minHalf / 4, 0, minHalf);
        Cover(sprite, color,
              [&, r](double x, double y) { return RoundBoxDistance(x, y, hx, hy, r); });
    } else if (p.name == "circle") {
        // An ellipse when w != h: scale to a unit circle and back to pixels. Pixels well inside
        // or well outside (by the squared norm, with a margin) skip the square root: their
        // coverage is 1 or 0 whatever its last bits.
        const double inner = std::pow(std::max(0.0, 1.0 - 0.6 / minHalf), 2);
        const double outer = std::pow(1.0 + 0.6 / minHalf, 2);
        Cover(sprite, color, [&](double x, double y) {
            const double u = x / hx, v = y / hy, n2 = u * u + v * v;
            if (n2 < inner) return -1.0;
            if (n2 > outer) return 1.0;
            // Exact for a circle, approximate for an ellipse: at 80x40, one pixel past the end of
            // the long axis gives (41/40 - 1) * 20 = 0.5, so the edge is softer there.
            return (std::hypot(u, v) - 1.0) * minHalf;
        });
    } else if (p.name == "ring") {
        const double t = Number(key, p, "thickness", std::max(1.0, minHalf / 4), 0.5, minHalf);
        Cover(sprite, color, [&, t](double x, double y) {
            double d = (std::hypot(x / hx, y / hy) - 1.0) * minHalf;
            // Turns the disc into a band that reaches inwards from the outline. With t = 8, d = 0
            // and d = -8 both give 0, the two edges, and d = -4 gives -4, the middle of the band.
            return std::abs(d + t / 2) - t / 2;
        });
    } else if (p.name == "triangle") {
        // Apex at the top centre, base along the bottom edge (y grows downwards).
        Cover(sprite, color, [&](double x, double y) {
            double d1 = EdgeDistance(x, y, 0, -hy, -hx, hy);
            double d2 = EdgeDistance(x, y, -hx, hy, hx, hy);
            double d3 = EdgeDistance(x, y, hx, hy, 0, -hy);
            // A point is inside only when it is inside all three edges, so the largest distance
            // decides.
            return std::max({d1, d2, d3});
        });
    } else {
        Bad(key, "unknown sprite shape '" + p.name + "'");
    }
    return sprite;
}

SoundData ProceduralContent::MakeSound(std::string_view key) {
    ParsedKey p = Parse(key);
    if (p.kind != "sound") Bad(key, "not a sound key");
    CheckKnown(key, p, {"hz", "len", "volume", "rate", "fade"});
    const double hz = Number(key, p, "hz", 440, 1, 24000);
    const double len = Number(key, p, "len", 0.2, 0, kMaxSeconds);
    const double volume = Number(key, p, "volume", 0.5, 0, 1);
    const int rate = static_cast<int>(Number(key, p, "rate", 44100, 8000, 192000));
    const double fade = Number(key, p, "fade", 0, 0, kMaxSeconds);

    enum class Wave { Sine, Square, Saw, Noise } wave;
    if (p.name == "tone" || p.name == "sine")
        wave = Wave::Sine;
    else if (p.name == "square")
        wave = Wave::Square;
    else if (p.name == "saw")
        wave = Wave::Saw;
    else if (p.name == "noise")
        wave = Wave::Noise;
    else
        Bad(key, "unknown sound wave '" + p.name + "'");

    SoundData sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    // Rounded rather than cut off, so a product just below a whole number does not lose a sample:
    // 0.2 * 44100 gives 8820. A length of 0 gives an empty sound and the loop does not run.
    const auto count = static_cast<size_t>(std::llround(len * rate));
    sound.samples.resize(count);
    // A fixed start value makes a noise key produce the same samples on each call.
    std::uint32_t noise = 0x12345678u;
    const double fadeSamples = fade * rate;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        // Position within the current cycle, from 0 up to but not including 1. At 440 Hz and 44100
        // samples per second, sample 50 is at 0.499 and sample 51 at 0.509, so a square wave flips
        // between them.
        double phase = t * hz - std::floor(t * hz);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Noise:
                // Relies on unsigned wrap-around at 32 bits. The next line drops the low eight
                // bits, the least random ones in such a generator, and maps the remaining 24 to -1
                // up to just below 1. The frequency plays no part.
                noise = noise * 1664525u + 1013904223u;
                v = static_cast<double>(noise >> 8) / (1u << 23) - 1.0;
                break;
        }
        double gain = volume;
        // The same ramp serves both ends, measured from the nearer one. A fade of 0.01 seconds at
        // 44100 Hz is 441 samples: the first and last samples are silent and the gain is full from
        // sample 441. A fade longer than half the sound never reaches full volume. Skipping a fade
        // of 0 avoids dividing by it.
        if (fadeSamples > 0) {
            double edge =
                std::min<double>(static_cast<double>(i), static_cast<double>(count - 1 - i));
            gain *= std::min(1.0, edge / fadeSamples);
        }
        // Scaling by 32767 keeps both peaks within 16 bits; a square wave at volume 0.5 alternates
        // between 16384 and -16384.
        sound.samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767));
    }
    return sound;
}

}  // namespace Platform
