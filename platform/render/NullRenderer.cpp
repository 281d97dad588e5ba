/*
 * Turns drawing calls into DrawCall records instead of pixels. The drawing methods work out a
 * bounding rectangle and the extra values for their kind, then pass the record to Record, which
 * adds the current clip, raises the lifetime total and appends it to the frame's list. Clip
 * rectangles are cut down to their parent when pushed, so the top of the stack alone describes the
 * clip. A polygon of fewer than three points, geometry without vertices and a texture draw without
 * a texture leave no record.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/render/Fonts.h"

namespace Platform {

namespace {
// Starts from the first point rather than from zero, so points that all lie away from the origin
// do not stretch the box to it.
Rect BoundsOf(std::span<const Vector2> pts) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vector2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}
// Disjoint rectangles give zero size, not a negative one: spans 0..10 and 20..30 yield x0 = 20 and
// x1 = 10, which is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
}  // namespace

// Emptying the clip stack keeps a push left unmatched in one frame from clipping the next. The
// lifetime totals stay.
void NullRenderer::BeginFrame() {
    calls_.clear();
    clips_.clear();
    ++framesBegun_;
}

void NullRenderer::Record(DrawCall call) {
    if (!clips_.empty()) call.clip = clips_.back();
    // The kind is the index into totals_, so a new DrawKind also needs a larger DrawKindCount.
    ++totals_[static_cast<int>(call.kind)];
    calls_.push_back(std::move(call));
}

std::size_t NullRenderer::Count(DrawKind kind) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [kind](const DrawCall& c) { return c.kind == kind; }));
}

void NullRenderer::Clear(Color color) {
    Rect all(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    Record({DrawKind::Clear, color, clips_.empty() ? all : clips_.back()});
}

void NullRenderer::FillRect(const Rect& rect, Color color) {
    Record({DrawKind::FillRect, color, rect});
}

void NullRenderer::DrawRect(const Rect& rect, Color color, float thickness) {
    DrawCall c{DrawKind::DrawRect, color, rect};
    c.width = thickness;
    Record(std::move(c));
}

void NullRenderer::FillCircle(Vector2 center, float radius, Color color) {
    Record({DrawKind::FillCircle, color,
            Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius)});
}

void NullRenderer::DrawCircle(Vector2 center, float radius, Color color, float thickness) {
    DrawCall c{DrawKind::DrawCircle, color,
               Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius)};
    c.width = thickness;
    Record(std::move(c));
}

void NullRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return;
    Record({DrawKind::FillPolygon, color, BoundsOf(points)});
}

void NullRenderer::DrawLine(Vector2 from, Vector2 to, float width, Color color) {
    Vector2 pts[2] = {from, to};
    DrawCall c{DrawKind::Line, color, BoundsOf(pts)};
    c.width = width;
    Record(std::move(c));
}

void NullRenderer::DrawTexture(const TextureDraw& draw) {
    if (!draw.texture) return;
    DrawCall c{DrawKind::Texture, draw.tint, draw.destination};
    c.textureId = draw.texture->Id();
    c.text = draw.texture->Name();
    c.texture = draw;
    Record(std::move(c));
}

void NullRenderer::DrawGeometry(std::span<const RenderVertex> vertices,
                                std::span<const int> indices, const Texture2D* texture) {
    if (vertices.empty()) return;
    std::vector<Vector2> pts;
    pts.reserve(vertices.size());
    for (const auto& v : vertices) pts.push_back(v.position);
    DrawCall c{DrawKind::Geometry, vertices[0].color, BoundsOf(pts)};
    // For geometry, width holds the triangle count: 6 indices give 2. Without indices the vertices
    // are counted in threes.
    c.width = static_cast<float>(indices.empty() ? vertices.size() : indices.size()) / 3.0f;
    if (texture) c.textureId = texture->Id();
    Record(std::move(c));
}

// Alignment shifts the left edge by the measured width: at x = 100 with text 40 wide, Center
// starts at 80 and Right at 60.
void NullRenderer::DrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    Vector2 size = MeasureText(text, style.size);
    float x = position.x;
    if (style.align == TextAlign::Center) x -= size.x * 0.5f;
    if (style.align == TextAlign::Right) x -= size.x;
    DrawCall c{DrawKind::Text, style.color, Rect(x, position.y, size.x, size.y)};
    c.width = style.size;
    c.text = std::string(text);
    Record(std::move(c));
}

Vector2 NullRenderer::MeasureText(std::string_view text, float size) {
    return Fonts::Measure(text, size);
}

void NullRenderer::PushClipRect(const Rect& rect) {
    clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

// A pop without a matching push does nothing.
void NullRenderer::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

std::shared_ptr<Texture2D> NullRenderer::ReadPixels(const Rect&) {
    throw NotSupportedError("The null renderer keeps no pixels");
}

}  // namespace Platform
