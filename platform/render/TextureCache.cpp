/*
 * Keeps two maps by key, one for textures and one for the sprites built over them. LoadSprite goes
 * through Load on a miss, so a texture placed with Add serves its sprite too. Add and Release have
 * to touch both maps, because a cached sprite still refers to the texture it was built from.
 */
#include "platform/render/TextureCache.h"

#include <filesystem>

#include "platform/content/ContentRoot.h"
#include "platform/content/ProceduralContent.h"
#include "platform/core/Errors.h"

namespace Platform {

TextureCache& TextureCache::Shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture2D> TextureCache::Load(std::string_view key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::shared_ptr<Texture2D> tex;
    if (ProceduralContent::IsGeneratedKey(key)) {
        tex = Texture2D::FromSpriteData(ProceduralContent::MakeSprite(key));
    } else {
        std::filesystem::path file = ContentRoot::Resolve(std::string(key) + ".png");
        // The key with .png added wins over the key as written.
        if (!std::filesystem::is_regular_file(file)) file = ContentRoot::Resolve(key);
        if (!std::filesystem::is_regular_file(file))
            throw KeyNotFoundError("No image for content key '" + std::string(key) + "'");
        try {
            tex = Texture2D::LoadPngFile(file);
        } catch (const FormatError& e) {
            throw FormatError("Content key '" + std::string(key) + "': " + e.what());
        }
    }
    // Replaces the file path that LoadPngFile set as the name.
    tex->SetName(std::string(key));
    textures_.emplace(std::string(key), tex);
    return tex;
}

std::shared_ptr<Sprite> TextureCache::LoadSprite(std::string_view key) {
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    auto sprite = Sprite::Create(Load(key));
    // SpriteRenderer::SetSprite copies this name into its key field, so it has to be the key.
    sprite->SetName(std::string(key));
    sprites_.emplace(std::string(key), sprite);
    return sprite;
}

std::shared_ptr<Texture2D> TextureCache::Find(std::string_view key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::Add(std::string key, std::shared_ptr<Texture2D> texture) {
    if (!texture) throw ArgumentMissingError("TextureCache::Add needs a texture");
    // Drops the sprite built over the former texture. This comes first because the next line moves
    // from key.
    sprites_.erase(key);
    textures_[std::move(key)] = std::move(texture);
}

bool TextureCache::Release(std::string_view key) {
    if (auto it = sprites_.find(key); it != sprites_.end()) sprites_.erase(it);
    auto it = textures_.find(key);
    if (it == textures_.end()) return false;
    textures_.erase(it);
    return true;
}

void TextureCache::Clear() {
    sprites_.clear();
    textures_.clear();
}

}  // namespace Platform
