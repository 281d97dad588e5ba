#pragma once
// Fonts: the DejaVu Sans font of the text calls, opened through SDL2_ttf once per pixel size
// and kept for the run. Both backends measure text here, so layout is the same headless and
// in a window. When the font file is missing, Get() answers nullptr (one error line) and
// Measure falls back to an estimate of 0.6 x size per character. Main thread only.
#include <string_view>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace Platform {

class Fonts {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The font at that pixel size (clamped to 1..512), or nullptr.
    static _TTF_Font* Get(int pixelSize);
    // Width of the widest line, height of all lines.
    static Vector2 Measure(std::string_view text, float size);
};

}  // namespace Platform
