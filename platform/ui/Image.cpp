/*
 * Draws a sprite or a plain rectangle, cut to the fill amount and tinted. Draw asks Geometry for
 * the covered rectangle with its matching uv, and DrawTexture for the sprite's texture or a grey
 * copy of it. The grey copy is cached in mutable members, so the const Draw may rebuild it.
 * loadedKey_ records what sprite_ came from, so that Awake does not load the same key twice.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <vector>

#include "platform/core/Console.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Image::Awake() {
    Graphic::Awake();
    if (!spriteKey.empty() && loadedKey_ != spriteKey) SetSpriteKey(spriteKey);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    loadedKey_ = sprite_ ? sprite_->Name() : std::string();
}

void Image::SetSpriteKey(std::string key) {
    spriteKey = std::move(key);
    // Recorded before loading, so a key that failed is not tried again by Awake. Calling
    // SetSpriteKey again does retry it.
    loadedKey_ = spriteKey;
    if (spriteKey.empty()) {
        sprite_ = nullptr;
        return;
    }
    try {
        sprite_ = TextureCache::Shared().LoadSprite(spriteKey);
    } catch (const std::exception& e) {
        Console::Error("Image on '" + Name() + "': " + e.what());
        sprite_ = nullptr;
    }
}

void Image::Geometry(Rect& local, Rect& uv) const {
    RectTransform* rt = GetRectTransform();
    local = rt ? rt->GetRect() : Rect();
    uv = Rect(0, 0, 1, 1);
    if (sprite_) {
        const Rect& s = sprite_->TextureRect();
        float tw = static_cast<float>(sprite_->Texture()->Width());
        float th = static_cast<float>(sprite_->Texture()->Height());
        uv = Rect(s.x / tw, s.y / th, s.width / tw, s.height / th);
        // The size checks guard the divisions below. A 200x100 sprite in a 100x100 rectangle has
        // aspect 2, so the height becomes 100 / 2 = 50, centred.
        if (preserveAspect && s.width > 0 && s.height > 0 && local.width > 0 && local.height > 0) {
            float aspect = s.width / s.height;
            Vector2 c = local.Center();
            if (local.width / local.height > aspect) {
                float w = local.height * aspect;
                local = Rect(c.x - w / 2, local.y, w, local.height);
            } else {
                float h = local.width / aspect;
                local = Rect(local.x, c.y - h / 2, local.width, h);
            }
        }
    }
    // The fill cuts the rectangle already fitted to the aspect, so half full means half of the
    // visible picture.
    if (type != ImageType::Filled) return;
    float f = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        float w = local.width * f, uw = uv.width * f;
        // Any origin but Right fills from the left. XMax depends on the width, so x must move
        // before the width shrinks: at x 0, width 200 and fill 0.25, x becomes 150 and the width
        // 50.
        if (fillOrigin == FillOrigin::Right) {
            local.x = local.XMax() - w;
            uv.x = uv.XMax() - uw;
        }
        local.width = w;
        uv.width = uw;
    } else {
        // uv rows run top to bottom, local y runs up.
        float h = local.height * f, uh = uv.height * f;
        // Filling from the top raises local.y and keeps the first texture rows; any other origin
        // keeps local.y and skips to the last rows.
        if (fillOrigin == FillOrigin::Top) {
            local.y = local.YMax() - h;
        } else {
            uv.y = uv.YMax() - uh;
        }
        local.height = h;
        uv.height = uh;
    }
}

const Texture2D* Image::DrawTexture() const {
    if (!sprite_) return nullptr;
    const Texture2D* source = sprite_->Texture().get();
    const float amount =
        material_ ? Mathf::Clamp01(std::max(material_->GetFloat(Material::kGrayscaleAmount),
                                            material_->GetFloat(Material::kGrayScale)))
                  : 0.0f;
    if (amount <= 0) return source;
    // Rebuilds only when the texture, its version or the amount changed, since the loop below
    // visits every pixel.
    if (!grey_ || greyOf_ != source->Id() || greyVersion_ != source->Version() ||
        greyAmount_ != amount) {
        const auto& in = source->Pixels();
        std::vector<std::uint8_t> out(in.size());
        for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
            const float lum = 0.299f * in[i] + 0.587f * in[i + 1] + 0.114f * in[i + 2];
            // Moves each channel toward the luminance and rounds; alpha is copied unchanged. For
            // (200, 100, 50) at amount 0.5, lum is 124.2 and red becomes 162.
            for (int c = 0; c < 3; ++c)
                out[i + c] =
                    static_cast<std::uint8_t>(in[i + c] + (lum - in[i + c]) * amount + 0.5f);
            out[i + 3] = in[i + 3];
        }
        grey_ = Texture2D::FromPixels(source->Width(), source->Height(), out);
        greyOf_ = source->Id();
        greyVersion_ = source->Version();
        greyAmount_ = amount;
    }
    return grey_.get();
}

void Image::Draw(const UiDrawContext& ctx) const {
    Rect local, uv;
    Geometry(local, uv);
    Color c = DrawColor(ctx.alpha);
    if (material_) c = c * material_->color;
    ctx.DrawQuad(local, c, DrawTexture(), uv);
}

float Image::PreferredWidth() const {
    return sprite_ ? sprite_->TextureRect().width : 0;
}
float Image::PreferredHeight() const {
    return sprite_ ? sprite_->TextureRect().height : 0;
}

}  // namespace Platform
