#pragma once
// SdlRenderer: the SDL2 backend of IRenderer.
//
// Two kinds:
// - CreateWindow: a window (resizable portrait 540x960 by default) with the accelerated
//   renderer when there is one, else the software renderer. Needs a video driver (a display,
//   Xvfb, or SDL_VIDEODRIVER=dummy/offscreen); the video subsystem is started here and
//   stopped with the renderer. EndFrame presents. The window's events are not read here:
//   whoever runs the frame loop pumps SDL events (and calls OnResized after a size change
//   if it wants Width()/Height() refreshed before the next BeginFrame).
// - CreateOffscreen: a software renderer drawing into an RGBA image in memory. Needs no video
//   driver, no display and no environment; pixels are identical to the software renderer on
//   a window. EndFrame finishes the image; ReadPixels reads it.
// Both throw NotSupportedError naming SDL's error when SDL refuses.
//
// Textures are uploaded on first use per Texture2D id and again when its Version() changes;
// the grey-scale and flash looks are derived textures made on first use. Copies of textures
// that are gone (or were never held by a shared_ptr) are freed at EndFrame, as are text
// images not drawn in the last frame. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/IRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform {

struct SdlWindowOptions {
    std::string title = "Ragdoll Puzzle";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool accelerated = true;  // falls back to software when refused
    bool vsync = false;
};

class SdlRenderer : public IRenderer {
public:
    static std::unique_ptr<SdlRenderer> CreateWindow(const SdlWindowOptions& options = {});
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool IsOffscreen() const { return window_ == nullptr; }
    // Null off-screen.
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Native() const { return renderer_; }
    // Name of SDL's render driver ("software", "opengl", ...).
    std::string DriverName() const;

    // Re-reads the output size (window) or makes a new image of that size, cleared to
    // transparent black (off-screen; the size is clamped to 1..8192).
    void OnResized();
    void ResizeOffscreen(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void BeginFrame() override;
    void EndFrame() override;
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
    bool CanReadPixels() const override { return true; }
    std::shared_ptr<Texture2D> ReadPixels(const Rect& rect) override;
    using IRenderer::ReadPixels;

    // Textures currently uploaded (tests of the cache).
    std::size_t UploadedTextureCount() const { return textures_.size(); }

private:
    enum class Look { Normal, Gray, Silhouette };
    struct TextureEntry {
        std::weak_ptr<const Texture2D> owner;
        bool held = false;
        std::uint64_t version = 0;
        SDL_Texture* looks[3] = {nullptr, nullptr, nullptr};
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastFrame = 0;
    };

    SdlRenderer() = default;
    SDL_Texture* TextureFor(const Texture2D& tex, Look look);
    void FreeEntry(TextureEntry& e);
    void ApplyClip();
    void Fan(Vector2 center, std::span<const Vector2> ring, Color color);
    TextEntry* TextImage(const std::string& line, int px);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool ownsVideo_ = false;
    bool software_ = false;
    int width_ = 0, height_ = 0;
    long frame_ = 0;
    std::vector<Rect> clips_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::vector<Vector2> scratch_;
};

}  // namespace Platform
