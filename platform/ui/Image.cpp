#include "platform/ui/Image.h"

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
    if (type != ImageType::Filled) return;
    float f = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        float w = local.width * f, uw = uv.width * f;
        if (fillOrigin == FillOrigin::Right) {
            local.x = local.XMax() - w;
            uv.x = uv.XMax() - uw;
        }
        local.width = w;
        uv.width = uw;
    } else {
        // uv rows run top to bottom, local y runs up.
        float h = local.height * f, uh = uv.height * f;
        if (fillOrigin == FillOrigin::Top) {
            local.y = local.YMax() - h;
        } else {
            uv.y = uv.YMax() - uh;
        }
        local.height = h;
        uv.height = uh;
    }
}

void Image::Draw(const UiDrawContext& ctx) const {
    Rect local, uv;
    Geometry(local, uv);
    ctx.DrawQuad(local, DrawColor(ctx.alpha), sprite_ ? sprite_->Texture().get() : nullptr, uv);
}

float Image::PreferredWidth() const {
    return sprite_ ? sprite_->TextureRect().width : 0;
}
float Image::PreferredHeight() const {
    return sprite_ ? sprite_->TextureRect().height : 0;
}

}  // namespace Platform
