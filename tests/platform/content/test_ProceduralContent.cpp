/*
 * Builds sprites and sounds straight from gen: keys, where the key carries the shape or wave and
 * its parameters. Sprites are probed at chosen pixels, sounds are measured by sample count, zero
 * crossings and peak, and the WAV image is read back from its bytes. No ContentSystem takes part,
 * so a failure shows up as an exception from ProceduralContent itself, which the last test expects
 * to be a FormatError that quotes the key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/content/ProceduralContent.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

using Rgba = SpriteData::Rgba;

TEST(ProceduralSpriteTest, MakesTheRequestedSizeAndColour) {
    struct Case {
        const char* key;
        int width, height;
        Rgba centre;
    };
    // Each digit of a short colour is doubled, so the 8 in #0f08 becomes 0x88, which is 136. %23
    // is the percent-encoded '#'. The square has no parameters and shows the defaults, 64 by 64 in
    // opaque white. Here size sets both dimensions, while w and h set them separately.
    const Case cases[] = {
        {"gen:sprite/circle?size=64&color=#ff0000", 64, 64, {255, 0, 0, 255}},
        {"gen:sprite/rect?w=10&h=4&color=#0f08", 10, 4, {0, 255, 0, 136}},
        {"gen:sprite/square", 64, 64, {255, 255, 255, 255}},
        {"gen:sprite/triangle?size=33&color=%2300ff7f", 33, 33, {0, 255, 127, 255}},
        {"gen:sprite/roundrect?w=40&h=20&radius=6&color=blue", 40, 20, {0, 0, 255, 255}},
        {"gen:sprite/circle?w=30&h=10&color=#11223344", 30, 10, {0x11, 0x22, 0x33, 0x44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto sprite = ProceduralContent::MakeSprite(c.key);
        EXPECT_EQ(sprite.width, c.width);
        EXPECT_EQ(sprite.height, c.height);
        // Four channel values per pixel, so the 10 by 4 rectangle has 160.
        EXPECT_EQ(sprite.pixels.size(), static_cast<size_t>(c.width * c.height * 4));
        // The probe must hit a fully covered pixel in each shape, because partial coverage would
        // change the alpha. For the 33 pixel triangle it is (16, 22), well inside the wide lower
        // part.
        EXPECT_EQ(sprite.At(c.width / 2, c.height * 2 / 3), c.centre);
    }
}

TEST(ProceduralSpriteTest, ShapesLeaveTheOutsideTransparent) {
    // All four channels are compared, so an outside pixel must have zero colour as well as zero
    // alpha, even in a red circle.
    const Rgba clear{0, 0, 0, 0};
    auto circle = ProceduralContent::MakeSprite("gen:sprite/circle?size=64&color=#ff0000");
    EXPECT_EQ(circle.At(0, 0), clear);
    EXPECT_EQ(circle.At(63, 63), clear);
    EXPECT_GE(circle.At(0, 32).a, 250);  // the edge midpoint is inside
    // Rows are top to bottom: the triangle's apex is at the top, its base fills the bottom row.
    auto triangle = ProceduralContent::MakeSprite("gen:sprite/triangle?size=32");
    EXPECT_EQ(triangle.At(1, 1), clear);
    EXPECT_EQ(triangle.At(30, 1), clear);
    // Columns 1 and 30 were clear in row 1 and are opaque here, which pins down which way up the
    // triangle is.
    EXPECT_EQ(triangle.At(1, 31).a, 255);
    EXPECT_EQ(triangle.At(30, 31).a, 255);
    // The outer radius is 20 and the band 4 wide, so (1, 20) lies in the band and the centre lies
    // in the hole.
    auto ring = ProceduralContent::MakeSprite("gen:sprite/ring?size=40&thickness=4");
    EXPECT_EQ(ring.At(20, 20), clear);
    EXPECT_EQ(ring.At(1, 20).a, 255);
    // The corner pixel falls outside the arc of radius 10, while (20, 0) is on the straight part
    // of the top edge.
    auto round = ProceduralContent::MakeSprite("gen:sprite/roundrect?size=40&radius=10");
    EXPECT_EQ(round.At(0, 0), clear);
    EXPECT_EQ(round.At(20, 0).a, 255);
    // Edges are antialiased: the circle's rim has partly covered pixels.
    int partial = 0;
    // With radius 32, row 2 crosses the rim near x = 20 and x = 44, so partly covered pixels are
    // expected around those columns.
    for (int x = 0; x < 64; ++x) {
        auto alpha = circle.At(x, 2).a;
        if (alpha > 0 && alpha < 255) ++partial;
    }
    EXPECT_GT(partial, 0);
    // Valid columns are 0 to 63. Column 64 must throw rather than run on into the next row.
    EXPECT_THROW(circle.At(64, 0), OutOfRangeError);
}

TEST(ProceduralSoundTest, MakesTheRequestedLengthAndPitch) {
    struct Case {
        const char* key;
        int rate;
        double seconds;
        double hz;
    };
    const Case cases[] = {
        {"gen:sound/tone?hz=440&len=0.2", 44100, 0.2, 440},
        {"gen:sound/sine?hz=1000&len=0.5&rate=22050", 22050, 0.5, 1000},
        {"gen:sound/square?hz=100&len=1", 44100, 1.0, 100},
        {"gen:sound/saw?hz=250&len=0.1", 44100, 0.1, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto sound = ProceduralContent::MakeSound(c.key);
        EXPECT_EQ(sound.sampleRate, c.rate);
        EXPECT_EQ(sound.channels, 1);
        // Adding 0.5 before the cast rounds to the nearest count, so 44100 * 0.2 gives 8820 even
        // if the product lands just below it.
        EXPECT_EQ(sound.samples.size(), static_cast<size_t>(c.rate * c.seconds + 0.5));
        EXPECT_NEAR(sound.LengthSeconds(), c.seconds, 1e-9);
        // Each cycle rises through zero once, so 440 Hz for 0.2 s should give about 88. The
        // tolerance of one covers the start, where no earlier negative sample exists to count a
        // crossing from.
        int rising = 0;
        for (size_t i = 1; i < sound.samples.size(); ++i) {
            if (sound.samples[i - 1] < 0 && sound.samples[i] >= 0) ++rising;
        }
        EXPECT_NEAR(rising, c.hz * c.seconds, 1.0);
        auto peak = *std::max_element(sound.samples.begin(), sound.samples.end());
        // The 1 % margin is needed because the samples of a sine or saw may fall beside the exact
        // crest.
        EXPECT_NEAR(peak, 0.5 * 32767, 0.01 * 32767);  // default volume 0.5
    }
}

TEST(ProceduralSoundTest, VolumeFadeAndNoiseAreHonoured) {
    auto quiet = ProceduralContent::MakeSound("gen:sound/square?volume=0.25&len=0.01");
    // A square wave sits at plus or minus its volume, so a single sample is enough, and abs
    // removes the half cycle it falls in. The expected value is 8192.
    EXPECT_EQ(std::abs(quiet.samples[3]), std::lround(0.25 * 32767));
    auto faded = ProceduralContent::MakeSound("gen:sound/square?len=1&fade=0.1");
    EXPECT_EQ(faded.samples.front(), 0);
    EXPECT_EQ(faded.samples.back(), 0);
    // One second has 44100 samples and the fade takes 4410 at each end, so sample 22050 is at full
    // volume. Sample 441 is only a tenth of the way into the fade.
    EXPECT_EQ(std::abs(faded.samples[22050]), std::lround(0.5 * 32767));
    EXPECT_LT(std::abs(faded.samples[441]), 0.15 * 32767);
    // Noise is deterministic so content stays reproducible.
    auto a = ProceduralContent::MakeSound("gen:sound/noise?len=0.05");
    auto b = ProceduralContent::MakeSound("gen:sound/noise?len=0.05");
    EXPECT_EQ(a.samples, b.samples);
    // Guards against a constant signal, which would also pass the equality check above.
    EXPECT_NE(a.samples[10], a.samples[11]);
    // Zero length is a valid request with an empty result, not a range error.
    EXPECT_TRUE(ProceduralContent::MakeSound("gen:sound/tone?len=0").samples.empty());
}

TEST(ProceduralSoundTest, EncodesAWaveFileImage) {
    auto sound = ProceduralContent::MakeSound("gen:sound/tone?len=0.01&rate=8000");
    auto wav = sound.EncodeWav();
    // 0.01 s at 8000 Hz is 80 samples, so 44 header bytes plus 160. ASSERT also protects the fixed
    // offsets read below.
    ASSERT_EQ(wav.size(), 44 + sound.samples.size() * 2);
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&wav[at]), 4); };
    EXPECT_EQ(text(0), "RIFF");
    EXPECT_EQ(text(8), "WAVE");
    EXPECT_EQ(text(36), "data");
    // WAV numbers are little-endian, so the lowest byte comes first whatever the byte order of the
    // machine.
    auto u32 = [&](size_t at) {
        return std::to_integer<uint32_t>(wav[at]) | std::to_integer<uint32_t>(wav[at + 1]) << 8 |
               std::to_integer<uint32_t>(wav[at + 2]) << 16 |
               std::to_integer<uint32_t>(wav[at + 3]) << 24;
    };
    EXPECT_EQ(u32(24), 8000u);
    EXPECT_EQ(u32(40), sound.samples.size() * 2);
    // Samples start at byte 44 and take two bytes each, which puts samples[1] at 46 and 47.
    auto s1 = static_cast<int16_t>(std::to_integer<uint16_t>(wav[46]) |
                                   std::to_integer<uint16_t>(wav[47]) << 8);
    EXPECT_EQ(s1, sound.samples[1]);
}

TEST(ProceduralContentTest, MalformedKeysFailNamingTheKey) {
    struct Case {
        const char* key;
        const char* fragment;
        // Selects the function to call, not the kind named in the key: the gen:sound/tone row is
        // sent to MakeSprite on purpose.
        bool sprite;
    };
    const Case cases[] = {
        {"gen:sprite/star", "unknown sprite shape 'star'", true},
        {"gen:sprite/circle?size=big", "'size' is not a number", true},
        {"gen:sprite/circle?size=0", "'size' is out of range", true},
        {"gen:sprite/circle?size=100000", "'size' is out of range", true},
        {"gen:sprite/circle?colour=#fff", "unknown parameter 'colour'", true},
        {"gen:sprite/circle?color=#12345", "bad colour '#12345'", true},
        {"gen:sprite/circle?color=pink", "bad colour 'pink'", true},
        {"gen:sprite/circle?size", "has no value", true},
        {"gen:sprite", "expected gen:<kind>/<name>", true},
        {"gen:sound/tone?hz=440", "not a sprite key", true},
        {"gen:sound/whistle", "unknown sound wave 'whistle'", false},
        {"gen:sound/tone?len=3600", "'len' is out of range", false},
        {"gen:sound/tone?hz=nan", "'hz' is not a number", false},
        {"gen:sound/tone?rate=10", "'rate' is out of range", false},
        {"sound/tone", "does not start with 'gen:'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            if (c.sprite) {
                ProceduralContent::MakeSprite(c.key);
            } else {
                ProceduralContent::MakeSound(c.key);
            }
            // Reached only when the key was accepted. An exception that is not a FormatError
            // passes the handler and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace Platform
