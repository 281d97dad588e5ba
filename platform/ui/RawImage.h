#pragma once
// RawImage: a texture (a captured picture, a downloaded PNG) stretched over the
// RectTransform, showing the part uvRect (0..1, origin top-left) of it. Without a texture
// it draws a rectangle of `color`. Main thread only.
#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }

    void Draw(const UiDrawContext& context) const override;
    float PreferredWidth() const override { return texture_ ? float(texture_->Width()) : 0; }
    float PreferredHeight() const override { return texture_ ? float(texture_->Height()) : 0; }

    Rect uvRect{0, 0, 1, 1};

private:
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace Platform
