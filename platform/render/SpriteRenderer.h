#pragma once
// SpriteRenderer: draws a sprite at its object's world position, rotation (z) and scale.
//
// The sprite is set directly (SetSprite) or by content key (the field "sprite": a
// `gen:sprite/...` key or an image under the content root, loaded through
// TextureCache::Shared() when first drawn). A key that fails to load writes one error line
// and draws nothing until the key changes. The colour (with alpha) multiplies the sprite and
// the material colour; flipX/flipY mirror it about its pivot; a negative scale mirrors too.
// Sprite size in the world = sprite pixels / pixels per unit x the object's scale.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

class SpriteRenderer : public Renderer {
public:
    // The sprite drawn (loads a pending key); nullptr when none or failed.
    std::shared_ptr<Sprite> GetSprite();
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Sets the content key; loaded when drawn (or by GetSprite).
    void SetSpriteKey(std::string key) { sprite = std::move(key); }

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // Convenience for fades.
    void SetAlpha(float a) { color.a = a; }

    // World-space bounds of the drawn sprite (zero size without a sprite).
    Rect Bounds();

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    std::string sprite;  // content key
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

private:
    std::shared_ptr<Sprite> loaded_;
    std::string loadedKey_;
    bool failed_ = false;
};

}  // namespace Platform
