/*
 * Turns a content key, or a sprite given directly, into one texture draw. Render and Bounds both
 * fetch through GetSprite, so a changed key is picked up by whichever runs first. The field sprite
 * holds the wanted key and loadedKey_ the last one tried; a load runs only when they differ.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/engine/Transform.h"
#include "platform/render/TextureCache.h"

namespace Platform {

std::shared_ptr<Sprite> SpriteRenderer::GetSprite() {
    if (sprite != loadedKey_) {
        // Recorded before the load, so a key that throws is not tried again on the next call.
        loadedKey_ = sprite;
        loaded_.reset();
        failed_ = false;
        if (!sprite.empty()) {
            try {
                loaded_ = TextureCache::Shared().LoadSprite(sprite);
            } catch (const std::exception& e) {
                failed_ = true;
                Console::Error("SpriteRenderer on '" + Name() + "': " + e.what());
            }
        }
    }
    return loaded_;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    loaded_ = std::move(s);
    sprite = loaded_ ? loaded_->Name() : std::string();
    // Equal keys keep GetSprite from replacing the given sprite with one from the cache.
    loadedKey_ = sprite;
    failed_ = false;
}

Rect SpriteRenderer::Bounds() {
    auto s = GetSprite();
    Transform* t = GetTransform();
    if (!s || !t) return {};
    Vector3 p = t->Position();
    Vector3 sc = t->LossyScale();
    Vector2 size = s->WorldSize();
    float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
    // The full diagonal, not half, because the pivot may sit at a corner: 3 by 4 gives r = 5 and a
    // 10 by 10 box.
    float r = std::sqrt(w * w + h * h);  // rotation-safe
    return Rect(p.x - r, p.y - r, 2 * r, 2 * r);
}

void SpriteRenderer::Render(const RenderContext& ctx) {
    auto s = GetSprite();
    Transform* t = GetTransform();
    if (!s || !t) return;
    Vector3 pos = t->Position();
    Vector3 scale = t->LossyScale();
    Vector2 size = s->WorldSize();
    float w = ctx.ToPixels(size.x * std::fabs(scale.x));
    float h = ctx.ToPixels(size.y * std::fabs(scale.y));
    if (w < 0.01f || h < 0.01f) return;
    Vector2 at = ctx.ToScreen(pos);
    // w + h is never less than the diagonal (30 and 40 give 70 against 50), which leaves room for
    // rotation.
    if (!ctx.Visible(at, w + h)) return;

    MaterialLook look = Look(ctx.time);
    TextureDraw d;
    d.texture = s->Texture().get();
    d.source = s->TextureRect();
    // Sprite pivots count from the bottom-left; screen pivots from the top-left.
    d.pivot = {s->Pivot().x, 1.0f - s->Pivot().y};
    // Two mirrors cancel out: flipX with a negative x scale draws unflipped.
    d.flipX = flipX != (scale.x < 0);
    d.flipY = flipY != (scale.y < 0);
    // The pivot moves with the mirrored image (0.25 becomes 0.75), so the object's position stays
    // on the same spot of the picture.
    if (d.flipX) d.pivot.x = 1.0f - d.pivot.x;
    if (d.flipY) d.pivot.y = 1.0f - d.pivot.y;
    d.destination = Rect(at.x - d.pivot.x * w, at.y - d.pivot.y * h, w, h);
    d.rotation = -t->EulerAngles().z;
    d.tint = color * look.tint;
    d.grayscale = look.grayscale;
    d.flash = look.flash;
    d.flashColor = look.flashColor;
    ctx.renderer.DrawTexture(d);
}

}  // namespace Platform
