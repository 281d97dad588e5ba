#pragma once
// Sprite: a rectangle of a texture placed in the world. The rectangle is in texture pixels
// from the top-left corner; the pivot is normalised within it with (0, 0) the bottom-left
// corner and (1, 1) the top-right; PixelsPerUnit pixels make one world unit (default 100).
// Sprites are immutable values shared through std::shared_ptr; they keep their texture alive.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture2D.h"

namespace Platform {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // A null texture or an empty or outside rectangle throws ArgumentMissingError /
    // OutOfRangeError.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    const Rect& TextureRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units (rect / pixels per unit).
    Vector2 WorldSize() const {
        return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
    }
    // Content key the sprite was loaded by ("" for made sprites).
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    std::string name_;
};

}  // namespace Platform
