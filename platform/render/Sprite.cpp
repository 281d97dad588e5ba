/*
 * Checks a texture, its pixel rectangle and its scale before building a sprite, so a refused call
 * throws without making one.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Errors.h"

namespace Platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) throw ArgumentMissingError("Sprite::Create needs a texture");
    // Touching the edge is allowed: in a 64 pixel wide texture, x 32 with width 32 ends at 64 and
    // passes.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.XMax() > static_cast<float>(texture->Width()) ||
        rect.YMax() > static_cast<float>(texture->Height()))
        throw OutOfRangeError("Sprite rectangle lies outside its texture");
    // Written as a negated test so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) throw OutOfRangeError("Sprite pixels per unit must be positive");
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    // Read through the member because the parameter was moved from above.
    s->name_ = s->texture_->Name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot,
                                       float pixelsPerUnit) {
    // Checked here as well, since the size is read before the other overload runs.
    if (!texture) throw ArgumentMissingError("Sprite::Create needs a texture");
    Rect r(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

}  // namespace Platform
