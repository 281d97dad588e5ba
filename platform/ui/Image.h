#pragma once
// Image: a sprite (or, without one, a plain rectangle of `color`) stretched over the
// RectTransform.
//
// The sprite is set directly or by content key (`sprite` field / SetSpriteKey, loaded
// through the shared TextureCache; `gen:sprite/...` keys work; a bad key is written to the
// console and leaves no sprite). type Filled shows the fraction fillAmount (0..1) of the
// image along fillMethod from fillOrigin, cutting the texture with it (a progress bar).
// preserveAspect fits the sprite's aspect inside the rectangle, centred. The preferred size
// is the sprite's size in pixels (one canvas unit per pixel). A material (GetMaterial /
// SetMaterial, none by default) adds its colour to the tint and its grey-scale amount
// ("_GrayscaleAmount"): the sprite is then drawn from a grey copy of its texture, made once per
// texture version and amount. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Horizontal: Left or Right; vertical: Bottom or Top.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::string& SpriteKey() const { return spriteKey; }
    void SetSpriteKey(std::string key);

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }

    // The image's own material (null: none). Set a copy to change one image only.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The part of the local rectangle the image covers (fill and aspect applied) and its uv.
    void Geometry(Rect& local, Rect& uv) const;

    void Draw(const UiDrawContext& context) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    std::string spriteKey;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool preserveAspect = false;

protected:
    void Awake() override;

private:
    const Texture2D* DrawTexture() const;

    std::shared_ptr<Sprite> sprite_;
    std::string loadedKey_;
    std::shared_ptr<Material> material_;
    // The grey copy of the sprite's texture and what it was made from.
    mutable std::shared_ptr<Texture2D> grey_;
    mutable std::uint64_t greyOf_ = 0;
    mutable std::uint64_t greyVersion_ = 0;
    mutable float greyAmount_ = -1;
};

}  // namespace Platform
