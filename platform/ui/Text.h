#pragma once
// Text: a label drawn with the renderer's font inside the RectTransform.
//
// fontSize is in canvas units (it scales with the canvas). alignment places the block of
// lines in the rectangle (nine ways); with wordWrap, lines break between words to fit the
// width (a word longer than the width keeps its own line); "\n" always breaks. With richText,
// colour markup is drawn: <color=#rgb>, <color=#rrggbb>, <color=#rrggbbaa> or a colour name
// (red, green, blue, white, black, yellow, orange, cyan, magenta, purple, grey/gray), closed
// by </color>, nesting; <b>, <i>, <u>, <s>, <size=..> and their closing tags are accepted and
// not drawn (one font face); any other text in angle brackets is shown as written. The
// preferred width is the widest line unwrapped, the preferred height the wrapped lines at the
// current width. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace Platform {

class Text : public Graphic {
public:
    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };
    using Line = std::vector<Run>;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size; }

    // The text without markup.
    std::string PlainText() const;
    // Markup to coloured runs (base colour outside colour tags).
    static std::vector<Run> ParseRichText(std::string_view text, Color base);
    // Runs broken into lines at "\n" and, when width > 0, between words to fit `width`
    // pixels at font pixel size `size`.
    static std::vector<Line> BreakLines(const std::vector<Run>& runs, float size, float width);
    // Parses a colour of the markup (#rgb, #rrggbb, #rrggbbaa, name); false when it is none.
    static bool ParseColor(std::string_view text, Color& out);

    void Draw(const UiDrawContext& context) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    std::string text;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 1;

private:
    std::vector<Run> Runs(Color base) const;
};

}  // namespace Platform
