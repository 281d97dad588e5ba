#pragma once
// NullRenderer: the headless backend. Draws nothing and records every call of the current
// frame (BeginFrame clears the record), so tests can count and inspect what was drawn.
// Clip rectangles are tracked: a call is recorded with the clip in force. Text is measured
// with the real font (Fonts), so layout matches the SDL backend. ReadPixels throws
// NotSupportedError. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/IRenderer.h"

namespace Platform {

enum class DrawKind {
    Clear,
    FillRect,
    DrawRect,
    FillCircle,
    DrawCircle,
    FillPolygon,
    Line,
    Texture,
    Geometry,
    Text,
};
inline constexpr int DrawKindCount = 10;

struct DrawCall {
    DrawCall(DrawKind k, Color c, Rect b) : kind(k), color(c), bounds(b) {}
    DrawKind kind;
    Color color;
    // Rectangle-like calls: the rectangle; circles: the bounding box; lines and polygons:
    // the bounding box of the points; text: position and measured size.
    Rect bounds;
    float width = 0;  // line width or outline thickness
    std::uint64_t textureId = 0;
    std::string text;
    TextureDraw texture;  // for Texture (its texture pointer may dangle after the frame)
    std::optional<Rect> clip;
};

class NullRenderer : public IRenderer {
public:
    explicit NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}

    void SetSize(int width, int height) { width_ = width, height_ = height; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void BeginFrame() override;
    void EndFrame() override { ++framesEnded_; }
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawRect(const Rect& rect, Color color, float thickness = 1) override;
    void FillCircle(Vector2 center, float radius, Color color) override;
    void DrawCircle(Vector2 center, float radius, Color color, float thickness = 1) override;
    void FillPolygon(std::span<const Vector2> points, Color color) override;
    void DrawLine(Vector2 from, Vector2 to, float width, Color color) override;
    void DrawTexture(const TextureDraw& draw) override;
    void DrawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                      const Texture2D* texture = nullptr) override;
    void DrawText(std::string_view text, Vector2 position, const TextStyle& style) override;
    Vector2 MeasureText(std::string_view text, float size) override;
    void PushClipRect(const Rect& rect) override;
    void PopClipRect() override;
    bool CanReadPixels() const override { return false; }
    std::shared_ptr<Texture2D> ReadPixels(const Rect& rect) override;
    using IRenderer::ReadPixels;

    // The calls since the last BeginFrame, in order.
    const std::vector<DrawCall>& Calls() const { return calls_; }
    std::size_t Count(DrawKind kind) const;
    // Calls of that kind over the renderer's whole life.
    std::size_t TotalCount(DrawKind kind) const { return totals_[static_cast<int>(kind)]; }
    long FramesBegun() const { return framesBegun_; }
    long FramesEnded() const { return framesEnded_; }

private:
    void Record(DrawCall call);

    int width_, height_;
    std::vector<DrawCall> calls_;
    std::array<std::size_t, DrawKindCount> totals_{};
    std::vector<Rect> clips_;
    long framesBegun_ = 0;
    long framesEnded_ = 0;
};

}  // namespace Platform
