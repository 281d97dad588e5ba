#include "platform/render/Renderer.h"

namespace Platform {

Renderer::Renderer(const Renderer& other)
    : Component(other), sortingOrder(other.sortingOrder), ownMaterial_(false) {
    // A copy of an object gets its own copy of an instance material, but shares a shared one.
    if (other.material)
        material =
            other.ownMaterial_ ? std::make_shared<Material>(*other.material) : other.material;
    ownMaterial_ = other.ownMaterial_;
}

Material& Renderer::GetMaterial() {
    if (!ownMaterial_) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return *material;
}

MaterialLook Renderer::Look(float time) const {
    return material ? material->Look(time) : MaterialLook{};
}

}  // namespace Platform
