#pragma once
// UiSystem: the canvases of an application, their layout pass, drawing and pointer hits.
//
// Install(app) makes it (registered in app.Services()); Current() installs on demand for the
// running application. Canvases register themselves when enabled. When the application has a
// RenderSystem (installed before or after), the UI draws as its render layer "UI" (order
// kRenderLayerOrder, above the world) on each frame.
//
// Screen: the size in pixels the canvases fill (540x960 until set; Draw takes the renderer's
// size). SafeArea() is the part of the screen free of notches and rounded corners, in pixels
// with the origin at the bottom-left corner: the whole screen on desktop unless a device
// layer (or a test) sets one with SetSafeArea.
//
// UpdateLayout(): for every enabled root canvas, in sorting order: sizes the canvas to the
// screen, then walks its active tree top-down: self controllers (ContentSizeFitter) size
// their object, the RectTransform places itself in its parent, layout groups place their
// children, and every enabled graphic joins the draw list with its canvas-space matrix, the
// alpha and raycast flags of its canvas groups and the clip of the RectMask2Ds above it.
// Draw(renderer) runs the pass and draws the list; Raycast(screen point) answers the
// graphics under a point, top-most first (groups with blocksRaycasts off and graphics without
// raycastTarget are skipped). Both run the pass themselves; Raycast reuses the frame's pass
// unless MarkDirty() was called. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {

class Application;
class Canvas;
class Graphic;
class GameObject;
class IRenderer;
class RectTransform;

struct UiRaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw position; higher is on top
};

class UiSystem {
public:
    static constexpr int kRenderLayerOrder = 100;

    UiSystem() = default;
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Install(Application& app);
    static UiSystem* Current();
    // The current application's system if installed (never installs).
    static UiSystem* Find();

    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Values below 1 are taken as 1.
    void SetScreenSize(int width, int height);
    Rect SafeArea() const;
    // nullopt: the whole screen.
    void SetSafeArea(std::optional<Rect> area) { safeArea_ = area; }

    // Adds the UI layer to the application's RenderSystem if there is one and it is not
    // added yet (Install and every canvas registration try).
    void AttachToRenderSystem();
    bool IsAttachedToRenderSystem() const { return attached_ != nullptr; }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    void UpdateLayout();
    void MarkDirty() { dirty_ = true; }
    void Draw(IRenderer& renderer);
    std::vector<UiRaycastResult> Raycast(Vector2 screenPoint);

    // Screen-pixel bounds of a rectangle as of the last layout pass (origin top-left, y down);
    // nullopt when it was not part of it (inactive, or under no enabled canvas).
    std::optional<Rect> ScreenRect(const RectTransform* rect) const;
    int LayoutPassCount() const { return passes_; }
    std::size_t DrawListSize() const { return items_.size(); }

private:
    struct CanvasSpace {
        Rect rect;
        float scale = 1;
    };
    struct Item {
        Graphic* graphic;
        ObjectHandle handle;
        int space;  // index into spaces_
        Matrix4x4 toCanvas;
        float alpha;
        bool blocksRaycasts;
        std::optional<Rect> clip;  // screen pixels
        int order;
        int sequence;
    };
    struct Placed {
        const RectTransform* rect;
        ObjectHandle handle;
        int space;
        Matrix4x4 toCanvas;
    };
    struct VisitState {
        Matrix4x4 toCanvas;
        float alpha = 1;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
        int order = 0;
        int space = 0;
    };
    void Visit(GameObject* object, VisitState state, bool isRoot);
    Rect ToScreen(const Rect& local, const Matrix4x4& toCanvas, const CanvasSpace& space) const;

    Application* app_ = nullptr;
    std::weak_ptr<UiSystem> self_;
    const void* attached_ = nullptr;  // the RenderSystem the layer was added to
    int width_ = 540, height_ = 960;
    std::optional<Rect> safeArea_;
    std::vector<Canvas*> canvases_;
    std::vector<CanvasSpace> spaces_;
    std::vector<Item> items_;
    std::vector<Placed> placed_;
    int sequence_ = 0;
    int passes_ = 0;
    long lastFrame_ = -1;
    bool dirty_ = true;
};

}  // namespace Platform
