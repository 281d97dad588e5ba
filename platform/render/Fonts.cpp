/*
 * Opens the font lazily at each requested pixel size, keeps the handles in one static table, and
 * measures text with them. Failure is sticky: after a failed start or open, Get returns nullptr
 * for any size without trying again, and Measure uses its estimate.
 */
#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Console.h"

namespace Platform {

namespace {
struct FontTable {
    bool initialised = false;
    bool failed = false;
    std::map<int, TTF_Font*> fonts;
    ~FontTable() {
        // Fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }
};
FontTable& Table() {
    static FontTable table;
    return table;
}
}  // namespace

// The table owns the returned font, so callers must not close it.
TTF_Font* Fonts::Get(int pixelSize) {
    FontTable& t = Table();
    if (t.failed) return nullptr;
    // Clamping before the lookup makes sizes such as 0 and -3 share the entry for 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = t.fonts.find(pixelSize); it != t.fonts.end()) return it->second;
    if (!t.initialised) {
        if (TTF_Init() != 0) {
            t.failed = true;
            Console::Error(std::string("Text is unavailable: ") + TTF_GetError());
            return nullptr;
        }
        t.initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(kDefaultPath, pixelSize);
    if (!font) {
        t.failed = true;
        Console::Error(std::string("Cannot open the font ") + kDefaultPath + ": " + TTF_GetError());
        return nullptr;
    }
    t.fonts.emplace(pixelSize, font);
    return font;
}

Vector2 Fonts::Measure(std::string_view text, float size) {
    int px = static_cast<int>(std::lround(size));
    TTF_Font* font = Get(px);
    float width = 0;
    int lines = 0;
    size_t start = 0;
    // The <= lets empty text count as one line and a trailing newline add another: "a\n" has two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // The copy supplies the terminating null that TTF_SizeUTF8 needs and a string_view lacks.
        std::string line(text.substr(start, end - start));
        float w = 0;
        if (font) {
            int iw = 0, ih = 0;
            if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &iw, &ih) == 0)
                w = static_cast<float>(iw);
        } else {
            // Without a font, five ASCII letters at size 20 measure 60 wide and, with the 1.2 line
            // height, 24 high.
            w = 0.6f * size * static_cast<float>(line.size());
        }
        width = std::max(width, w);
        ++lines;
        start = end + 1;
    }
    float lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : size * 1.2f;
    return {width, lineHeight * static_cast<float>(lines)};
}

}  // namespace Platform
