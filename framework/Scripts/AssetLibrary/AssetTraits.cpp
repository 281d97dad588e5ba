/*
 * Converts a loaded content asset into the class a caller asked for. Text, JSON, sprite data and
 * sound data are handed out as views that keep the asset alive, while textures, sprites and clips
 * are built as new objects. Prefabs go through the library in the load context, and a GameObject
 * is built from that prefab into the application's template scene. Errors are thrown from here and
 * left for the caller to turn into a failed load.
 */
#include "framework/Scripts/AssetLibrary/AssetTraits.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefabAsset.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Tovarin::Scripts::AssetLibrary {
namespace {

// Views into the shared asset: the asset (immutable, const methods only) owns the memory.
template <class T>
std::shared_ptr<T> Alias(const ContentPtr& content, const T& part) {
    // The aliasing constructor points at the part but shares the asset's reference count, so
    // holding just the text keeps the whole asset in memory. The part must live inside the asset,
    // since nothing else keeps it alive.
    return std::shared_ptr<T>(std::const_pointer_cast<Platform::ContentAsset>(content),
                              const_cast<T*>(&part));
}

// Owns one template object; the last holder of the result takes it down.
struct TemplateKeeper {
    // A handle rather than a pointer, so a template that was destroyed elsewhere reads as null
    // here instead of dangling.
    Platform::Handle<Platform::GameObject> object;
    ~TemplateKeeper() {
        // Without an application there is nothing left to take the template out of, as when a
        // result outlives shutdown.
        if (Platform::Application::Current() == nullptr) return;
        if (Platform::GameObject* go = object.Get()) Platform::Object::DestroyImmediate(go);
    }
};

}  // namespace

std::shared_ptr<Platform::ContentAsset> AssetTraits<Platform::ContentAsset>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    // Casts without copying: every holder shares this one asset, so it must not be changed through
    // the result.
    return std::const_pointer_cast<Platform::ContentAsset>(content);
}

std::shared_ptr<std::string> AssetTraits<std::string>::FromContent(const ContentPtr& content,
                                                                   const AssetLoadContext&) {
    return Alias(content, content->Text());
}

std::shared_ptr<nlohmann::ordered_json> AssetTraits<nlohmann::ordered_json>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    return Alias(content, content->Json());
}

std::shared_ptr<Platform::SpriteData> AssetTraits<Platform::SpriteData>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    return Alias(content, content->Sprite());
}

std::shared_ptr<Platform::SoundData> AssetTraits<Platform::SoundData>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    return Alias(content, content->Sound());
}

std::shared_ptr<Platform::Texture2D> AssetTraits<Platform::Texture2D>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    // Generated sprites carry their pixels as SpriteData; content of every other kind is handed to
    // the PNG decoder.
    if (content->Kind() == Platform::ContentKind::Sprite) {
        return Platform::Texture2D::FromSpriteData(content->Sprite());
    }
    return Platform::Texture2D::LoadPng(content->Bytes());
}

std::shared_ptr<Platform::Sprite> AssetTraits<Platform::Sprite>::FromContent(
    const ContentPtr& content, const AssetLoadContext& context) {
    // Goes through the texture conversion, so a sprite accepts the same content as a texture.
    auto sprite =
        Platform::Sprite::Create(AssetTraits<Platform::Texture2D>::FromContent(content, context));
    sprite->SetName(content->Key());
    return sprite;
}

std::shared_ptr<Platform::AudioClip> AssetTraits<Platform::AudioClip>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    if (content->Kind() == Platform::ContentKind::Sound) {
        return Platform::AudioClip::FromSoundData(content->Key(), content->Sound());
    }
    // The clip is given its own copy of the file's bytes, so it does not depend on the asset's
    // memory.
    auto bytes = content->Bytes();
    return Platform::AudioClip::FromFileImage(content->Key(),
                                              std::vector<std::byte>(bytes.begin(), bytes.end()));
}

std::shared_ptr<Platform::PrefabAsset> AssetTraits<Platform::PrefabAsset>::FromContent(
    const ContentPtr& content, const AssetLoadContext& context) {
    std::shared_ptr<const Platform::PrefabAsset> prefab;
    // A cached key returns the parsed prefab without touching the content's JSON, so the first
    // parse under a key serves later loads of it.
    if (context.prefabs.IsCached(content->Key())) {
        prefab = context.prefabs.Load(content->Key());
    } else {
        // Content without a file, such as generated content, uses its key as the origin.
        const std::string origin =
            content->File().empty() ? content->Key() : content->File().string();
        prefab = context.prefabs.Add(content->Key(), content->Json(), origin);
    }
    // Parsed prefabs are immutable once built; the non-const pointer only fits the handle.
    return std::const_pointer_cast<Platform::PrefabAsset>(prefab);
}

std::shared_ptr<Platform::GameObject> AssetTraits<Platform::GameObject>::FromContent(
    const ContentPtr& content, const AssetLoadContext& context) {
    auto prefab = AssetTraits<Platform::PrefabAsset>::FromContent(content, context);
    // Checked before anything is built, so a prefab with two roots throws without leaving objects
    // in the template scene.
    if (prefab->Roots().size() != 1) {
        throw Platform::FormatError("Prefab '" + content->Key() + "' has " +
                                    std::to_string(prefab->Roots().size()) +
                                    " roots; a template needs one");
    }
    auto* app = Platform::Application::Current();
    if (app == nullptr) {
        throw Platform::InvalidOperationError("Template '" + content->Key() +
                                              "' needs a running application");
    }
    auto roots = context.prefabs.InstantiateInto(*prefab, *app->Scenes().TemplateScene());
    // Each call builds a template of its own, even when the prefab came from the cache.
    auto keeper = std::make_shared<TemplateKeeper>();
    keeper->object = roots.front();
    // The result points at the object but counts references to the keeper, whose destructor
    // destroys the object when the last copy goes.
    return std::shared_ptr<Platform::GameObject>(keeper, roots.front());
}

}  // namespace Tovarin::Scripts::AssetLibrary
