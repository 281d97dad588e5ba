#pragma once
// Content loads as asset handles: one content-system load wrapped in an AssetOperation that
// yields the load's content converted to a class (AssetTraits.h).
//
// The handle completes on the main thread when the content system's load does: Succeeded with
// the converted content, or Failed with the load's (or the conversion's) error. Releasing the
// handle releases the content system's load; results already handed out stay valid.
// WaitForCompletion blocks until the content is read. A refused key (absolute, "..") throws
// InvalidKeyError from the call, before anything starts.
#include <string>

#include "framework/Scripts/AssetLibrary/AssetHandle.h"
#include "framework/Scripts/AssetLibrary/AssetTraits.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentHandle.h"

namespace Platform {
class ContentSystem;
class PrefabLibrary;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

class ContentLoads {
public:
    // Loads the first location of `key`.
    static AssetHandle<> Load(Platform::ContentSystem& content, Platform::PrefabLibrary& prefabs,
                              const std::string& key, const AssetType& type);
    // Loads one location (label loads).
    static AssetHandle<> LoadLocation(Platform::ContentSystem& content,
                                      Platform::PrefabLibrary& prefabs,
                                      const Platform::ContentLocation& location,
                                      const AssetType& type);
    // Wraps a started content-system load.
    static AssetHandle<> Wrap(Platform::ContentHandle load, Platform::PrefabLibrary& prefabs,
                              const std::string& key, const AssetType& type);
    // A handle that has already failed.
    template <class T = void>
    static AssetHandle<T> Failed(const std::string& key, Platform::ErrorKind kind,
                                 std::string message) {
        auto handle = AssetHandle<T>::Create(key);
        handle.Operation()->Fail(kind, std::move(message));
        return handle;
    }
};

}  // namespace Tovarin::Scripts::AssetLibrary
