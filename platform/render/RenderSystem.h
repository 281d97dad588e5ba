#pragma once
// RenderSystem: draws each frame in FrameStage::Render through one IRenderer.
//
// Install(app, renderer) makes the system (a NullRenderer when renderer is null), registers
// it in app.Services() (Get<RenderSystem>()) and adds the Render stage handler; a second
// call answers the installed system (and swaps in the renderer when one is given).
//
// A frame: BeginFrame, the screen cleared to black, then the render layers by order (ties:
// the order they were added), then EndFrame. The "World" layer (order 0) draws every enabled
// camera by Depth; each draws the enabled renderers of active objects in the loaded scenes
// and the persistent scene whose layer is in its culling mask, sorted by sorting order, then
// hierarchy order (see Renderer.h). Other parts add layers (the UI canvas adds one above
// the world with a higher order). A layer that throws is written to the console and the
// frame goes on. Screen::SetSize follows the renderer's size at each frame's start.
// SetDrawing(false) skips whole frames (simulation-only runs measure no drawing); the screen
// keeps the renderer's size.
//
// Capture(camera, w, h) draws what the camera sees into a new texture of that size on a
// private off-screen software renderer, whatever backend the frame uses (so it works
// headless); CapturePng writes it to a file. Main thread only; the system lives as long as
// the application keeps it registered.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/IRenderer.h"
#include "platform/render/Texture2D.h"

namespace Platform {

class Application;
class GameObject;
class Renderer;
class SdlRenderer;

struct RenderStats {
    int cameras = 0;
    int drawn = 0;   // renderer draws, summed over cameras
    int culled = 0;  // renderers skipped by a culling mask
};

class RenderSystem {
public:
    using LayerFn = std::function<void(IRenderer&)>;
    static constexpr int kWorldLayerOrder = 0;

    explicit RenderSystem(Application* app, std::shared_ptr<IRenderer> renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Install(Application& app, std::shared_ptr<IRenderer> renderer = nullptr);
    // The current application's system, or nullptr when none is installed.
    static RenderSystem* Current();

    IRenderer& GetRenderer() { return *renderer_; }
    const std::shared_ptr<IRenderer>& RendererPtr() const { return renderer_; }
    void SetRenderer(std::shared_ptr<IRenderer> renderer);

    // Adds a layer; returns its id (> 0).
    int AddLayer(int order, std::string name, LayerFn draw);
    bool RemoveLayer(int id);
    std::vector<std::string> LayerNames() const;

    // One whole frame (the Render stage handler calls this).
    void RenderFrame();
    void SetDrawing(bool on) { drawing_ = on; }
    bool Drawing() const { return drawing_; }
    // Draws skip this object and its children until set back to null (tools comparing a frame
    // with and without one object; nothing in the object changes).
    void SetHidden(const GameObject* root) { hidden_ = root; }
    // Every enabled camera into `target` (the World layer).
    void RenderWorld(IRenderer& target);
    // One camera into `target`, measured against target's size.
    void RenderCamera(Camera& camera, IRenderer& target);
    // The renderers a camera would draw, in drawing order.
    std::vector<Renderer*> CollectRenderers(const Camera& camera);

    std::shared_ptr<Texture2D> Capture(Camera& camera, int width, int height);
    void CapturePng(Camera& camera, int width, int height, const std::filesystem::path& file);

    const RenderStats& LastFrameStats() const { return stats_; }

private:
    struct Layer {
        int id;
        int order;
        std::string name;
        LayerFn draw;
    };

    Application* app_;
    std::shared_ptr<IRenderer> renderer_;
    std::vector<Layer> layers_;
    int nextLayerId_ = 1;
    int handler_ = 0;
    bool drawing_ = true;
    const GameObject* hidden_ = nullptr;
    RenderStats stats_;
    std::unique_ptr<SdlRenderer> capture_;
};

}  // namespace Platform
