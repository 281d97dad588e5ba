#pragma once
// TextureCache: textures and sprites by content key, loaded once and shared.
//
// Keys: a `gen:sprite/...` key is made by the content layer's generator (ProceduralContent);
// any other key names an image file under the content root ("Sprites/Saw" tries
// Sprites/Saw.png, then the key as written, so "Sprites/Saw.png" works too). Keys are checked
// like every content key (InvalidKeyError for absolute paths and ".."); a missing file throws
// KeyNotFoundError, an undecodable one FormatError naming the key. Failures are not cached, so
// a later call tries again.
//
// LoadSprite gives a sprite over the whole texture with the pivot at the centre and 100
// pixels per unit, cached per key. Release(key) forgets one key (the texture lives on while
// something holds it); Clear() forgets all. Shared() is the cache the render components use.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Platform {

class TextureCache {
public:
    static TextureCache& Shared();

    std::shared_ptr<Texture2D> Load(std::string_view key);
    std::shared_ptr<Sprite> LoadSprite(std::string_view key);
    // The cached texture, or nullptr (no load).
    std::shared_ptr<Texture2D> Find(std::string_view key) const;
    // Puts a texture under a key (tests, downloaded pictures).
    void Add(std::string key, std::shared_ptr<Texture2D> texture);

    bool Release(std::string_view key);
    void Clear();
    size_t Count() const { return textures_.size(); }

private:
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace Platform
