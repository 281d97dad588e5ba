/*
 * Flattens the registered canvases into one list of graphics, which is then both painted and
 * searched for pointer hits. UpdateLayout rebuilds the list by sending each enabled root canvas
 * through Visit, which hands matrix, alpha, clip and sorting order down the tree by value. Draw
 * plays the list forwards and Raycast reads it backwards. Items and placed rectangles hold indices
 * into spaces_, so a pass must refill the three vectors together. Canvas space has y going up and
 * screen space has y going down; ToScreen and Raycast convert in opposite directions.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
// An empty a means no clip yet, so b is taken whole. Disjoint inputs yield zero size, not a
// negative one: x ranges 0..10 and 20..30 give x0 = 20, x1 = 10 and width 0, which still counts as
// a clip.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->XMin(), b.XMin()), y0 = std::max(a->YMin(), b.YMin());
    float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
bool ContainsInclusive(const Rect& r, Vector2 p) {
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}
}  // namespace

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Install(Application& app) {
    if (UiSystem* existing = app.Services().TryGet<UiSystem>()) return *existing;
    auto system = std::make_shared<UiSystem>();
    system->app_ = &app;
    // Must be set before AttachToRenderSystem, because the layer callback captures this weak
    // pointer by copy.
    system->self_ = system;
    app.Services().Add<UiSystem>(system);
    system->AttachToRenderSystem();
    return *system;
}

void UiSystem::AttachToRenderSystem() {
    if (!app_) return;
    RenderSystem* render = app_->Services().TryGet<RenderSystem>();
    // Comparing addresses keeps repeated calls from adding a second layer to the same render
    // system.
    if (!render || attached_ == render) return;
    attached_ = render;
    // The render system may outlive this system (services go in any order at shutdown).
    render->AddLayer(kRenderLayerOrder, "UI", [weak = self_](IRenderer& renderer) {
        if (auto ui = weak.lock()) ui->Draw(renderer);
    });
}

UiSystem* UiSystem::Current() {
    Application* app = Application::Current();
    return app ? &Install(*app) : nullptr;
}

UiSystem* UiSystem::Find() {
    Application* app = Application::Current();
    return app ? app->Services().TryGet<UiSystem>() : nullptr;
}

void UiSystem::SetScreenSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dirty_ = true;
}

Rect UiSystem::SafeArea() const {
    return safeArea_ ? *safeArea_ : Rect(0, 0, float(width_), float(height_));
}

void UiSystem::Register(Canvas* canvas) {
    AttachToRenderSystem();
    // A canvas listed twice would be walked, and its graphics drawn, twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
    dirty_ = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
    // Nothing may keep pointing into a tree that left.
    items_.clear();
    placed_.clear();
    // The lists are now empty, so a Raycast later in the same frame has to run a new pass to find
    // the remaining canvases.
    dirty_ = true;
}

// Transforms all four corners, since rotation can make any of them the extreme one, and returns
// their axis-aligned bounds in pixels.
Rect UiSystem::ToScreen(const Rect& r, const Matrix4x4& m, const CanvasSpace& s) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : {Vector2(r.XMin(), r.YMin()), Vector2(r.XMin(), r.YMax()),
                      Vector2(r.XMax(), r.YMax()), Vector2(r.XMax(), r.YMin())}) {
        Vector3 c = m.MultiplyPoint(Vector3(p.x, p.y, 0));
        float sx = (c.x - s.rect.x) * s.scale, sy = (s.rect.YMax() - c.y) * s.scale;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void UiSystem::UpdateLayout() {
    items_.clear();
    placed_.clear();
    spaces_.clear();
    sequence_ = 0;
    ++passes_;
    Application* app = Application::Current();
    lastFrame_ = app ? app->FrameCount() : -1;
    // Cleared before the walk, so a MarkDirty call made by layout code during this pass survives
    // and forces another one.
    dirty_ = false;

    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder stay in registration order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : roots) {
        float scale = canvas->ScaleFactor();
        // Written as a negation so that NaN is replaced too; Raycast divides by this value.
        if (!(scale > 0)) scale = 1;
        // Has to precede the GetRect call below, which copies the rectangle into spaces_.
        canvas->FitToScreen();
        spaces_.push_back({canvas->GetRectTransform()->GetRect(), scale});
        VisitState state;
        state.order = canvas->sortingOrder;
        state.space = static_cast<int>(spaces_.size()) - 1;
        Visit(canvas->GetGameObject(), state, true);
    }
    // Nested canvases can override their order, so walk order is not yet draw order. With orders
    // 0, 5, 0 the middle item moves last, and the two others keep their sequence.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

// The state is a by-value copy, so changes reach descendants but not siblings. An inactive object
// ends the walk for its whole subtree.
void UiSystem::Visit(GameObject* go, VisitState st, bool isRoot) {
    if (!go->ActiveSelf()) return;
    Transform* t = go->GetTransform();
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!isRoot) {
        if (rt) {
            for (const auto& c : go->Components())
                if (auto* self = dynamic_cast<ILayoutSelfController*>(c.get());
                    self && c->Enabled()) {
                    self->SetLayoutHorizontal();
                    self->SetLayoutVertical();
                }
            rt->ApplyPosition();
        }
        // Reads the local position only after ApplyPosition has updated it.
        st.toCanvas = st.toCanvas *
                      Matrix4x4::TRS(t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale());
        if (Canvas* nested = go->GetComponent<Canvas>();
            nested && nested->Enabled() && nested->overrideSorting)
            st.order = nested->sortingOrder;
    }
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Drops what was inherited before this group's own values apply: parent alpha 0.5 and own
        // alpha 0.8 give 0.4, or 0.8 when parents are ignored.
        if (g->ignoreParentGroups) st.alpha = 1, st.blocksRaycasts = true;
        st.alpha *= g->alpha;
        st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
    }
    if (rt) {
        placed_.push_back({rt, ObjectHandle(rt), st.space, st.toCanvas});
        // Runs before the children are visited, so their own visit sees the placement made here.
        for (LayoutGroup* group : go->GetComponents<LayoutGroup>())
            if (group->Enabled()) group->SetLayout();
    }
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->Enabled() && rt)
            items_.push_back({g, ObjectHandle(g), st.space, st.toCanvas, st.alpha,
                              st.blocksRaycasts, st.clip, st.order, sequence_++});
    // The mask is applied after this object's graphics were queued, so it clips descendants and
    // not the object itself.
    if (rt)
        for (RectMask2D* mask : go->GetComponents<RectMask2D>())
            if (mask->Enabled())
                st.clip =
                    Intersect(st.clip, ToScreen(rt->GetRect(), st.toCanvas, spaces_[st.space]));
    // Children may be added or removed by layout code; walk a copy.
    std::vector<Transform*> children = t->Children();
    for (Transform* child : children) Visit(child->GetGameObject(), st, false);
}

void UiSystem::Draw(IRenderer& renderer) {
    SetScreenSize(renderer.Width(), renderer.Height());
    UpdateLayout();
    std::optional<Rect> clip;
    for (const Item& item : items_) {
        if (item.alpha <= 0) continue;
        // Each item's clip is already the full intersection, so at most one is pushed at a time,
        // and neighbours with equal clips share it.
        if (item.clip != clip) {
            if (clip) renderer.PopClipRect();
            if (item.clip) renderer.PushClipRect(*item.clip);
            clip = item.clip;
        }
        const CanvasSpace& s = spaces_[item.space];
        UiDrawContext ctx{renderer, item.toCanvas, s.rect, s.scale, item.alpha};
        item.graphic->Draw(ctx);
    }
    if (clip) renderer.PopClipRect();
}

std::vector<UiRaycastResult> UiSystem::Raycast(Vector2 p) {
    Application* app = Application::Current();
    if (dirty_ || lastFrame_ != (app ? app->FrameCount() : -1)) UpdateLayout();
    std::vector<UiRaycastResult> hits;
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        const Item& item = items_[i];
        Graphic* g = item.graphic;
        // The handle is tested first because the raw pointer may be dangling once the object is
        // gone.
        if (!item.handle.IsAlive() || g->IsDestroying()) continue;
        if (!item.blocksRaycasts || !g->raycastTarget) continue;
        if (item.clip && !ContainsInclusive(*item.clip, p)) continue;
        const CanvasSpace& s = spaces_[item.space];
        // Inverse of ToScreen: with scale 2, rect.x = -270 and YMax = 480, pixel (100, 60) becomes
        // canvas point (-220, 450).
        Vector3 canvasPoint(s.rect.x + p.x / s.scale, s.rect.YMax() - p.y / s.scale, 0);
        Vector3 local = item.toCanvas.InverseAffine().MultiplyPoint(canvasPoint);
        if (!g->Raycast({local.x, local.y})) continue;
        hits.push_back({g, g->GetGameObject(), item.order, i});
    }
    return hits;
}

std::optional<Rect> UiSystem::ScreenRect(const RectTransform* rect) const {
    for (const Placed& p : placed_)
        if (p.rect == rect && p.handle.IsAlive())
            return ToScreen(rect->GetRect(), p.toCanvas, spaces_[p.space]);
    return std::nullopt;
}

}  // namespace Platform
