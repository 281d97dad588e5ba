#pragma once
// What a content load yields for each content class T: AssetTraits<T>::FromContent turns the
// content system's loaded asset into a std::shared_ptr<T>, on the main thread, when the load
// completes. A conversion that throws fails the load with that error (the load still
// completes). Classes without a specialisation cannot be loaded (compile error).
//
// Built in:
//   ContentAsset          the loaded asset itself
//   std::string           text content (.txt .csv .xml .md)
//   nlohmann::ordered_json  parsed JSON (.json)
//   SpriteData, SoundData generated content (gen:sprite/..., gen:sound/...)
//   PrefabAsset           the parsed prefab, through the asset library's PrefabLibrary cache
//   Texture2D, Sprite     a PNG file or a gen:sprite key as a texture (a sprite over the whole
//                         texture, pivot at the centre, named by the key)
//   AudioClip             a WAV or Ogg Vorbis file or a gen:sound key
//   GameObject            a template object: the prefab (one root) built dormant in the
//                         application's template scene, destroyed when the last holder of the
//                         result lets go. Instantiate copies of it; never change it.
//
// Add a class by specialising AssetTraits in a header that every user of that class includes:
//   template <> struct AssetTraits<MyClass> {
//       static constexpr const char* Name = "MyClass";
//       static std::shared_ptr<MyClass> FromContent(const ContentPtr&, const AssetLoadContext&);
//   };
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

#include "platform/content/ContentAsset.h"
#include "platform/content/ProceduralContent.h"

namespace Platform {
class AudioClip;
class GameObject;
class Sprite;
class Texture2D;
class PrefabAsset;
class PrefabLibrary;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

using ContentPtr = std::shared_ptr<const Platform::ContentAsset>;

struct AssetLoadContext {
    Platform::PrefabLibrary& prefabs;
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Platform::ContentAsset> {
    static constexpr const char* Name = "ContentAsset";
    static std::shared_ptr<Platform::ContentAsset> FromContent(const ContentPtr& content,
                                                               const AssetLoadContext&);
};
template <>
struct AssetTraits<std::string> {
    static constexpr const char* Name = "TextAsset";
    static std::shared_ptr<std::string> FromContent(const ContentPtr& content,
                                                    const AssetLoadContext&);
};
template <>
struct AssetTraits<nlohmann::ordered_json> {
    static constexpr const char* Name = "Json";
    static std::shared_ptr<nlohmann::ordered_json> FromContent(const ContentPtr& content,
                                                               const AssetLoadContext&);
};
template <>
struct AssetTraits<Platform::SpriteData> {
    static constexpr const char* Name = "SpriteData";
    static std::shared_ptr<Platform::SpriteData> FromContent(const ContentPtr& content,
                                                             const AssetLoadContext&);
};
template <>
struct AssetTraits<Platform::SoundData> {
    static constexpr const char* Name = "SoundData";
    static std::shared_ptr<Platform::SoundData> FromContent(const ContentPtr& content,
                                                            const AssetLoadContext&);
};
template <>
struct AssetTraits<Platform::PrefabAsset> {
    static constexpr const char* Name = "PrefabAsset";
    static std::shared_ptr<Platform::PrefabAsset> FromContent(const ContentPtr& content,
                                                              const AssetLoadContext& context);
};
template <>
struct AssetTraits<Platform::GameObject> {
    static constexpr const char* Name = "GameObject";
    static std::shared_ptr<Platform::GameObject> FromContent(const ContentPtr& content,
                                                             const AssetLoadContext& context);
};

template <>
struct AssetTraits<Platform::Texture2D> {
    static constexpr const char* Name = "Texture2D";
    static std::shared_ptr<Platform::Texture2D> FromContent(const ContentPtr& content,
                                                            const AssetLoadContext&);
};
template <>
struct AssetTraits<Platform::Sprite> {
    static constexpr const char* Name = "Sprite";
    static std::shared_ptr<Platform::Sprite> FromContent(const ContentPtr& content,
                                                         const AssetLoadContext&);
};
template <>
struct AssetTraits<Platform::AudioClip> {
    static constexpr const char* Name = "AudioClip";
    static std::shared_ptr<Platform::AudioClip> FromContent(const ContentPtr& content,
                                                            const AssetLoadContext&);
};

// A content class at run time: its identity, name and conversion.
struct AssetType {
    using Converter = std::shared_ptr<void> (*)(const ContentPtr&, const AssetLoadContext&);

    std::type_index type;
    const char* name;
    Converter fromContent;

    template <class T>
    static const AssetType& Of() {
        static const AssetType kType{typeid(T), AssetTraits<T>::Name,
                                     [](const ContentPtr& content,
                                        const AssetLoadContext& context) -> std::shared_ptr<void> {
                                         return AssetTraits<T>::FromContent(content, context);
                                     }};
        return kType;
    }
};

}  // namespace Tovarin::Scripts::AssetLibrary
