/*
 * Draws whole frames and single camera captures. At the Render stage RenderFrame walks the layers
 * in ascending order; the built-in World layer calls RenderWorld, which takes the cameras by
 * depth, and RenderCamera draws the renderers that CollectRenderers finds for one camera. Capture
 * joins this path at RenderCamera with its own offscreen target. Standard exceptions are caught
 * per layer and per renderer, so one failure does not stop the others. stats_ is reset by
 * RenderFrame and then grows with each camera drawn, captures included.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/device/Screen.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"

namespace Platform {

namespace {
// Restores a camera's target size when a capture ends, also by exception.
struct TargetSizeScope {
    Camera& camera;
    int w, h;
    TargetSizeScope(Camera& c, int width, int height)
        : camera(c), w(c.TargetWidth()), h(c.TargetHeight()) {
        camera.SetTargetSize(width, height);
    }
    // Scopes nest: a capture taken while RenderWorld draws the same camera puts back the size
    // RenderWorld had set, not the camera's original one.
    ~TargetSizeScope() { camera.SetTargetSize(w, h); }
};
}  // namespace

RenderSystem::RenderSystem(Application* app, std::shared_ptr<IRenderer> renderer)
    : app_(app), renderer_(renderer ? std::move(renderer) : std::make_shared<NullRenderer>()) {
    // The world is an ordinary layer, so other layers go below or above it by their order. This
    // callback and the stage handler capture this, so the system must stay at its address.
    AddLayer(kWorldLayerOrder, "World", [this](IRenderer& r) { RenderWorld(r); });
    if (app_) handler_ = app_->AddStageHandler(FrameStage::Render, [this] { RenderFrame(); });
}

// app_ is a raw pointer, so it is compared with the current application before it is used. If
// another application or none is current, app_ is not touched.
RenderSystem::~RenderSystem() {
    if (app_ && handler_ && Application::Current() == app_) app_->RemoveStageHandler(handler_);
}

// Keeps one system per application: a second call returns the existing one and swaps its renderer
// only when given one. A null renderer on the first call gives a NullRenderer.
RenderSystem& RenderSystem::Install(Application& app, std::shared_ptr<IRenderer> renderer) {
    if (auto* existing = app.Services().TryGet<RenderSystem>()) {
        if (renderer) existing->SetRenderer(std::move(renderer));
        return *existing;
    }
    auto system = std::make_shared<RenderSystem>(&app, std::move(renderer));
    app.Services().Add<RenderSystem>(system);
    return *system;
}

RenderSystem* RenderSystem::Current() {
    Application* app = Application::Current();
    return app ? app->Services().TryGet<RenderSystem>() : nullptr;
}

// Null is refused because RenderFrame dereferences renderer_ without a check.
void RenderSystem::SetRenderer(std::shared_ptr<IRenderer> renderer) {
    if (!renderer) throw ArgumentMissingError("RenderSystem::SetRenderer needs a renderer");
    renderer_ = std::move(renderer);
}

int RenderSystem::AddLayer(int order, std::string name, LayerFn draw) {
    if (!draw) throw ArgumentMissingError("A render layer needs a draw function");
    int id = nextLayerId_++;
    Layer layer{id, order, std::move(name), std::move(draw)};
    // upper_bound puts a new layer after those of equal order: adding order 10 to 0, 10, 20 places
    // it third, so it draws over the earlier 10.
    auto at = std::upper_bound(layers_.begin(), layers_.end(), order,
                               [](int o, const Layer& l) { return o < l.order; });
    layers_.insert(at, std::move(layer));
    return id;
}

bool RenderSystem::RemoveLayer(int id) {
    return std::erase_if(layers_, [id](const Layer& l) { return l.id == id; }) > 0;
}

std::vector<std::string> RenderSystem::LayerNames() const {
    std::vector<std::string> names;
    for (const Layer& l : layers_) names.push_back(l.name);
    return names;
}

void RenderSystem::RenderFrame() {
    IRenderer& r = *renderer_;
    // A minimised window can report 0; the screen is never smaller than one pixel.
    Screen::SetSize(std::max(1, r.Width()), std::max(1, r.Height()));
    // The screen size above and the statistics are updated even when drawing_ is off; only the
    // drawing itself is skipped.
    stats_ = {};
    if (!drawing_) return;
    r.BeginFrame();
    r.Clear(Color::Black());
    // A copy: a layer may add or remove layers.
    std::vector<Layer> layers = layers_;
    for (const Layer& layer : layers) {
        try {
            layer.draw(r);
        } catch (const std::exception& e) {
            Console::Exception("Render layer '" + layer.name + "' failed: " + e.what());
        }
    }
    r.EndFrame();
}

void RenderSystem::RenderWorld(IRenderer& target) {
    std::vector<Camera*> cams = Camera::AllCameras();
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams) {
        // Cameras measure against this target while it draws.
        TargetSizeScope size(*c, target.Width(), target.Height());
        RenderCamera(*c, target);
    }
}

// Lists the enabled renderers in drawing order. The culling mask is tested per object and not
// inherited, so a child inside the mask is drawn even if its parent is outside it. culled counts
// only renderers the mask rejects, not those off screen.
std::vector<Renderer*> RenderSystem::CollectRenderers(const Camera& camera) {
    std::vector<Renderer*> out;
    LayerMask mask = camera.CullingMask();
    auto visit = [&](GameObject* root) {
        // Depth-first in child order, skipping inactive subtrees.
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->ActiveSelf() || go == hidden_) continue;
            bool inMask = mask.Contains(go->Layer());
            for (const auto& comp : go->Components()) {
                auto* r = dynamic_cast<Renderer*>(comp.get());
                if (!r || !r->IsActiveAndEnabled()) continue;
                if (inMask)
                    out.push_back(r);
                else
                    ++stats_.culled;
            }
            const auto& kids = go->GetTransform()->Children();
            // Pushed in reverse because the stack pops the last entry first: for children A and B,
            // B goes in first, so A and its whole subtree are visited before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back((*it)->GetGameObject());
        }
    };
    Application* app = app_ ? app_ : Application::Current();
    if (!app) return out;
    for (Scene* s : app->Scenes().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) visit(root);
    if (Scene* p = app->Scenes().PersistentScene())
        for (GameObject* root : p->GetRootGameObjects()) visit(root);
    // The sort has to be stable so that equal sortingOrder values keep the hierarchy order, with
    // persistent objects after those of the loaded scenes.
    std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void RenderSystem::RenderCamera(Camera& camera, IRenderer& target) {
    ++stats_.cameras;
    // Filled by position, so the values must follow the member order of RenderContext.
    RenderContext ctx{target,
                      camera,
                      camera.PixelRect(),
                      camera.PixelsPerUnit(),
                      camera.GetTransform() ? camera.GetTransform()->Position() : Vector3(),
                      Time::TimeSinceStart()};
    // Pushed before the clear so that a camera covering part of the target clears only its own
    // area.
    target.PushClipRect(ctx.pixelRect);
    if (camera.clearFlags == CameraClearFlags::SolidColor) target.Clear(camera.backgroundColor);
    for (Renderer* r : CollectRenderers(camera)) {
        try {
            r->Render(ctx);
            // Counts renderers whose Render returned normally, even if they drew nothing, as a
            // ParticleSystem without particles does.
            ++stats_.drawn;
        } catch (const std::exception& e) {
            Console::Exception("Renderer on '" + r->Name() + "' failed: " + e.what());
        }
    }
    target.PopClipRect();
}

std::shared_ptr<Texture2D> RenderSystem::Capture(Camera& camera, int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        throw OutOfRangeError("Capture size " + std::to_string(width) + "x" +
                              std::to_string(height) + " is outside 1.." +
                              std::to_string(Texture2D::kMaxSide));
    // The offscreen target is kept between captures and resized only when the requested size
    // differs.
    if (!capture_)
        capture_ = SdlRenderer::CreateOffscreen(width, height);
    else if (capture_->Width() != width || capture_->Height() != height)
        capture_->ResizeOffscreen(width, height);
    TargetSizeScope size(camera, width, height);
    capture_->BeginFrame();
    // Wipes the previous capture, which would otherwise show through for a camera that does not
    // clear.
    capture_->Clear(Color::Clear());
    RenderCamera(camera, *capture_);
    capture_->EndFrame();
    return capture_->ReadPixels();
}

void RenderSystem::CapturePng(Camera& camera, int width, int height,
                              const std::filesystem::path& file) {
    // A bad size throws in Capture, before SavePng is reached.
    Capture(camera, width, height)->SavePng(file);
}

}  // namespace Platform
