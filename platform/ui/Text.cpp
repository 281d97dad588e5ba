/*
 * Turns a string, with or without markup, into coloured runs, cuts the runs into lines and draws
 * them aligned in the rectangle. Drawing and the preferred sizes share the path from Runs to
 * BreakLines, so layout and picture break the text by the same rules. Nothing is cached: each call
 * parses and measures again, so a change to a public field shows at the next draw.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "platform/render/Fonts.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit. The cast to unsigned char matters
// because tolower is undefined for negative values other than EOF.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Measures a fixed letter, so a line has the same height whatever it holds, even when it is empty.
float LineHeight(float size) {
    return Fonts::Measure("A", size).y;
}

std::string Join(const Text::Line& line) {
    std::string s;
    for (const auto& r : line) s += r.text;
    return s;
}

// Tags accepted and not drawn.
bool IsStyleTag(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    if (tag == "b" || tag == "i" || tag == "u" || tag == "s" || tag == "size") return true;
    return tag.starts_with("size=");
}

}  // namespace

// Strips one pair of matching quotes first, so "red" in quotes and plain red give the same colour.
// out is written only on success.
bool Text::ParseColor(std::string_view s, Color& out) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        int v[8];
        // Rejects a ninth digit before it is stored, which keeps the writes inside v.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (i >= 8 || (v[i] = Hex(s[i])) < 0) return false;
        auto byte = [&](int i) { return (v[i] * 16 + v[i + 1]) / 255.0f; };
        // A single digit is doubled by the factor 17: f is 15, and 15 * 17 = 255, the same as ff.
        if (s.size() == 3) {
            out = Color(v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1);
        } else if (s.size() == 6 || s.size() == 8) {
            out = Color(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f);
        } else {
            return false;
        }
        return true;
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"red", Color::Red()},           {"green", Color(0, 0.5f, 0)},
        {"blue", Color::Blue()},         {"white", Color::White()},
        {"black", Color::Black()},       {"yellow", Color(1, 1, 0)},
        {"orange", Color(1, 0.647f, 0)}, {"cyan", Color(0, 1, 1)},
        {"magenta", Color(1, 0, 1)},     {"purple", Color(0.5f, 0, 0.5f)},
        {"grey", Color::Gray()},         {"gray", Color::Gray()},
        {"lime", Color(0, 1, 0)},
    };
    // The comparison is exact, so Red with a capital is not a known name.
    for (const auto& [name, c] : names)
        if (s == name) {
            out = c;
            return true;
        }
    return false;
}

std::vector<Text::Run> Text::ParseRichText(std::string_view s, Color base) {
    std::vector<Run> runs;
    // The base colour sits at the bottom and is never popped, so stack.back() is valid even after
    // surplus closing tags.
    std::vector<Color> stack{base};
    auto emit = [&](std::string_view part) {
        if (part.empty()) return;
        // Text on both sides of an undrawn tag joins into one run when the colour is unchanged:
        // a<b>b</b> gives the single run ab.
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += part;
        else
            runs.push_back({std::string(part), stack.back()});
    };
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t lt = s.find('<', i);
        if (lt == std::string_view::npos) {
            emit(s.substr(i));
            break;
        }
        emit(s.substr(i, lt - i));
        std::size_t gt = s.find('>', lt);
        // A < that is never closed is ordinary text, together with what follows it.
        if (gt == std::string_view::npos) {
            emit(s.substr(lt));
            break;
        }
        std::string_view tag = s.substr(lt + 1, gt - lt - 1);
        Color c;
        // A colour that does not parse falls through to the last branch and is shown as written.
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
            // Tagged text fades with the rest: an alpha of 1 in the tag over a base alpha of 0.5
            // gives 0.5.
            c.a *= base.a;
            stack.push_back(c);
        } else if (tag == "/color") {
            if (stack.size() > 1) stack.pop_back();
        } else if (!IsStyleTag(tag)) {
            emit(s.substr(lt, gt - lt + 1));
        }
        i = gt + 1;
    }
    return runs;
}

std::vector<Text::Line> Text::BreakLines(const std::vector<Run>& runs, float size, float width) {
    // Flatten to bytes with a colour index each, then cut.
    std::string all;
    // One entry per byte, so a cut at any offset still finds its colour, also in the middle of a
    // run.
    std::vector<int> colorOf;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        all += runs[r].text;
        colorOf.insert(colorOf.end(), runs[r].text.size(), r);
    }
    auto slice = [&](std::size_t from, std::size_t to) {
        Line line;
        for (std::size_t k = from; k < to; ++k) {
            const Color& c = runs[colorOf[k]].color;
            if (line.empty() || !(line.back().color == c))
                line.push_back({std::string(1, all[k]), c});
            else
                line.back().text += all[k];
        }
        return line;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    // The <= lets start equal the size once, so empty text gives one empty line and "a\n" gives
    // two lines.
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (width <= 0) {
            lines.push_back(slice(start, end));
        } else {
            std::size_t lineStart = start, lastFit = start;
            std::size_t pos = start;
            while (pos < end) {
                // Greedy wrap: the line grows word by word and is cut at the last word end that
                // fitted. With room for five equal letters, "aa bb cc" fits up to offset 5, is too
                // wide at 8, and becomes "aa bb" and "cc".
                std::size_t wordEnd = all.find(' ', pos);
                if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
                float w = Fonts::Measure(
                              std::string_view(all).substr(lineStart, wordEnd - lineStart), size)
                              .x;
                // The second condition accepts the first word of a line even when it is too wide.
                // Without it the loop would cut empty lines and never advance.
                if (w > width && lastFit > lineStart) {
                    lines.push_back(slice(lineStart, lastFit));
                    lineStart = pos;
                    while (lineStart < end && all[lineStart] == ' ') ++lineStart;
                    pos = lineStart;
                    lastFit = lineStart;
                    continue;
                }
                lastFit = wordEnd;
                pos = wordEnd < end ? wordEnd + 1 : end;
            }
            lines.push_back(slice(lineStart, end));
        }
        start = end + 1;
    }
    return lines;
}

std::vector<Text::Run> Text::Runs(Color base) const {
    if (richText) return ParseRichText(text, base);
    return {{text, base}};
}

std::string Text::PlainText() const {
    std::string s;
    for (const auto& r : Runs(Color::White())) s += r.text;
    return s;
}

void Text::Draw(const UiDrawContext& ctx) const {
    RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    Color base = DrawColor(ctx.alpha);
    if (base.a <= 0) return;
    Rect r = rt->GetRect();
    // The rectangle's y grows upwards and the screen's downwards, so the top left corner takes
    // YMax.
    Vector2 tl = ctx.ToScreen({r.XMin(), r.YMax()});
    Vector2 br = ctx.ToScreen({r.XMax(), r.YMin()});
    float w = br.x - tl.x, h = br.y - tl.y;
    float px = fontSize * ctx.PixelsPerUnit();
    if (px < 1) return;
    auto lines = BreakLines(Runs(base), px, wordWrap ? w : 0);
    float lineH = LineHeight(px) * lineSpacing;
    // Shares out the free height: h = 100 with 60 of lines and a factor of 0.5 starts 20 below the
    // top. Lines taller than the rectangle make this negative and spill over both edges.
    float y = tl.y + (h - lineH * lines.size()) * AnchorYFromTop(alignment);
    for (const auto& line : lines) {
        float lineW = Fonts::Measure(Join(line), px).x;
        float x = tl.x + (w - lineW) * AnchorX(alignment);
        for (const auto& run : line) {
            ctx.renderer.DrawText(run.text, {x, y}, TextStyle{px, run.color, TextAlign::Left});
            x += Fonts::Measure(run.text, px).x;
        }
        y += lineH;
    }
}

float Text::PreferredWidth() const {
    float widest = 0;
    // Width 0 turns wrapping off, so only "\n" breaks lines here.
    for (const auto& line : BreakLines(Runs(Color::White()), fontSize, 0))
        widest = std::max(widest, Fonts::Measure(Join(line), fontSize).x);
    return widest;
}

float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    float width = wordWrap && rt ? rt->GetRect().width : 0;
    auto lines = BreakLines(Runs(Color::White()), fontSize, width);
    // Empty text still counts as one line, so the height does not fall to zero.
    return LineHeight(fontSize) * lineSpacing * lines.size();
}

}  // namespace Platform
