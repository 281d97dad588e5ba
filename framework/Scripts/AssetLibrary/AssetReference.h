#pragma once
// Serialisable pointers to content: AssetReference names one piece of content by its GUID
// text (the catalog's "guid" key), AssetLabelReference names a label.
//
// RuntimeKey() is the key the content system locates (the GUID text, or the label).
// RuntimeKeyIsValid(): a reference is valid when its GUID text is a GUID
// (8-4-4-4-12 hexadecimal digits, optionally in braces or parentheses, or 32 digits); a label
// reference when its label is not empty. Loads and releases of an invalid reference are
// refused by the asset library with InvalidKeyError "RuntimeKey is not valid for '<text>'.".
//
// InstantiateAsync builds a copy of the referenced prefab through the current content system
// (ContentSystem::Current()) and the default prefab library; see ContentInstances.h.
#include <string>
#include <string_view>

#include "framework/Scripts/AssetLibrary/AssetHandle.h"
#include "platform/engine/Math.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

// Whether a text is a GUID (see above).
bool IsGuidText(std::string_view text);

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : guid_(std::move(guid)) {}
    virtual ~AssetReference() = default;

    const std::string& AssetGUID() const { return guid_; }
    void SetAssetGUID(std::string guid) { guid_ = std::move(guid); }
    const std::string& RuntimeKey() const { return guid_; }
    virtual bool RuntimeKeyIsValid() const { return IsGuidText(guid_); }
    // "[<guid>]", the reference's text in messages.
    std::string ToString() const { return "[" + guid_ + "]"; }

    // A copy of the referenced prefab at a world placement (Euler degrees) under `parent`.
    AssetHandle<Platform::GameObject> InstantiateAsync(Platform::Vector3 position,
                                                       Platform::Vector3 rotation,
                                                       Platform::Transform* parent = nullptr) const;
    // A copy under `parent`; its authored placement is local to the parent, or world placement
    // when instantiateInWorldSpace.
    AssetHandle<Platform::GameObject> InstantiateAsync(Platform::Transform* parent = nullptr,
                                                       bool instantiateInWorldSpace = false) const;
    // Destroys an instance made through the content system and releases its handle.
    bool ReleaseInstance(Platform::GameObject* instance) const;

private:
    std::string guid_;
};

class AssetLabelReference {
public:
    AssetLabelReference() = default;
    explicit AssetLabelReference(std::string label) : labelString(std::move(label)) {}

    const std::string& RuntimeKey() const { return labelString; }
    bool RuntimeKeyIsValid() const { return !labelString.empty(); }
    std::string ToString() const { return labelString; }

    std::string labelString;
};

// Throws InvalidKeyError when the reference's run-time key is not valid.
void CheckReference(const AssetReference& reference);

}  // namespace Tovarin::Scripts::AssetLibrary
