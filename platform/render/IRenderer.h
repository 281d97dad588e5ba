#pragma once
// IRenderer: the one drawing interface of the world and the UI. Backends: SdlRenderer (a
// window, or off-screen on a software renderer) and NullRenderer (records the calls).
//
// Coordinates are target pixels, origin at the top-left corner, y down; angles are degrees,
// clockwise on screen. Colours are RGBA floats (alpha-blended). Everything drawn between
// BeginFrame and EndFrame lands in the target; EndFrame presents (window) or finishes the
// image (off-screen). Drawing outside a frame is allowed (captures, tools) and lands in the
// target as well.
//
// Clipping: PushClipRect intersects with the current clip; PopClipRect restores it; an
// unbalanced PopClipRect is ignored. BeginFrame resets the clip stack.
//
// Textured quads (TextureDraw) take a texture rectangle, a destination rectangle, a rotation
// about a pivot, flips and a tint; two material effects every backend understands: grey-scale
// (0..1, the texture's colours blended toward their luminance) and flash (0..1 toward
// flashColor, keeping the texture's shape). Text uses the DejaVu Sans font.
//
// ReadPixels copies a rectangle of the target into a new texture; a backend that keeps no
// pixels throws NotSupportedError (check CanReadPixels()). Main thread only.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Texture2D.h"

namespace Platform {

struct TextureDraw {
    const Texture2D* texture = nullptr;
    Rect source;                // texture pixels; empty (0 size) = the whole texture
    Rect destination;           // target pixels (before rotation)
    float rotation = 0;         // degrees clockwise about pivot
    Vector2 pivot{0.5f, 0.5f};  // normalised within destination, (0,0) top-left
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    float grayscale = 0;  // 0..1
    float flash = 0;      // 0..1
    Color flashColor = Color::White();
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24;  // pixel height of the font
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
};

// A vertex of DrawGeometry; uv in 0..1 of the texture.
struct RenderVertex {
    Vector2 position;
    Color color = Color::White();
    Vector2 uv;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Output size in pixels (the window's drawable or the off-screen image).
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;

    // Fills the current clip rectangle (the whole target when none).
    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void DrawRect(const Rect& rect, Color color, float thickness = 1) = 0;
    virtual void FillCircle(Vector2 center, float radius, Color color) = 0;
    virtual void DrawCircle(Vector2 center, float radius, Color color, float thickness = 1) = 0;
    // Convex polygon, points in either winding; fewer than 3 points draw nothing.
    virtual void FillPolygon(std::span<const Vector2> points, Color color) = 0;
    virtual void DrawLine(Vector2 from, Vector2 to, float width, Color color) = 0;
    virtual void DrawTexture(const TextureDraw& draw) = 0;
    // Triangles (indices in threes; empty indices: the vertices in threes), textured when
    // texture is not null.
    virtual void DrawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                              const Texture2D* texture = nullptr) = 0;
    // Text with its top-left corner (Left), top centre (Center) or top-right (Right) at
    // position. Newlines start new lines.
    virtual void DrawText(std::string_view text, Vector2 position, const TextStyle& style) = 0;
    // Size the text takes in pixels.
    virtual Vector2 MeasureText(std::string_view text, float size) = 0;

    virtual void PushClipRect(const Rect& rect) = 0;
    virtual void PopClipRect() = 0;

    virtual bool CanReadPixels() const = 0;
    virtual std::shared_ptr<Texture2D> ReadPixels(const Rect& rect) = 0;
    std::shared_ptr<Texture2D> ReadPixels() {
        return ReadPixels(Rect(0, 0, static_cast<float>(Width()), static_cast<float>(Height())));
    }
};

}  // namespace Platform
