#pragma once
// Renderer: the base of every component that draws into the world (sprites, lines, trails,
// particles). The render system draws the enabled renderers of active objects whose layer is
// in the camera's culling mask, ordered by SortingOrder (lower first, so higher orders are
// on top) and, within one order, by hierarchy order (scene load order, then depth-first in
// child order: later objects on top).
//
// Materials: SharedMaterial() is the material as set (possibly shared with other renderers,
// null when none); GetMaterial() gives this renderer its own copy on first use (made from
// the shared one, or a new one) so changes touch only this renderer.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"

namespace Platform {

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material = std::move(m);
        ownMaterial_ = false;
    }
    Material& GetMaterial();
    // The look of the material at a time (defaults without a material).
    MaterialLook Look(float time) const;

    // Draws through the context's camera (called by the render system).
    virtual void Render(const RenderContext& context) = 0;

    // Fields (registered under these names).
    int sortingOrder = 0;
    std::shared_ptr<Material> material;

private:
    bool ownMaterial_ = false;
};

}  // namespace Platform
