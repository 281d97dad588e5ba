/*
 * Tests whether a reference's text is a GUID, with CheckReference as the throwing form of that
 * test, and hands instantiation and release on to ContentInstances, which the InstantiateAsync
 * overloads do without checking the key first.
 */
#include "framework/Scripts/AssetLibrary/AssetReference.h"

#include <cctype>

#include "framework/Scripts/AssetLibrary/ContentInstances.h"
#include "platform/content/ContentRoot.h"

namespace Tovarin::Scripts::AssetLibrary {
namespace {

bool IsHex(char c) {
    // isxdigit is undefined for negative values, which a plain char holds for bytes above 0x7F
    // where char is signed.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// 8-4-4-4-12 hexadecimal digits with dashes.
bool IsDashedGuid(std::string_view t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !IsHex(t[i])) return false;
    }
    return true;
}

}  // namespace

bool IsGuidText(std::string_view text) {
    if (text.size() == 32) {
        for (char c : text)
            if (!IsHex(c)) return false;
        return true;
    }
    // 38 is the 36 characters of the dashed form plus two brackets. A mixed pair such as '{' with
    // ')' falls through and fails the length test in IsDashedGuid.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')'))) {
        return IsDashedGuid(text.substr(1, 36));
    }
    return IsDashedGuid(text);
}

void CheckReference(const AssetReference& reference) {
    if (!reference.RuntimeKeyIsValid()) {
        throw Platform::InvalidKeyError("RuntimeKey is not valid for '" + reference.ToString() +
                                        "'.");
    }
}

AssetHandle<Platform::GameObject> AssetReference::InstantiateAsync(
    Platform::Vector3 position, Platform::Vector3 rotation, Platform::Transform* parent) const {
    return ContentInstances::InstantiateAsync(
        RuntimeKey(), InstantiationParameters::At(position, rotation, parent));
}

AssetHandle<Platform::GameObject> AssetReference::InstantiateAsync(
    Platform::Transform* parent, bool instantiateInWorldSpace) const {
    return ContentInstances::InstantiateAsync(
        RuntimeKey(), InstantiationParameters::Under(parent, instantiateInWorldSpace));
}

// The reference's own GUID plays no part: the answer depends on whether ContentInstances tracks
// the object.
bool AssetReference::ReleaseInstance(Platform::GameObject* instance) const {
    return ContentInstances::ReleaseInstance(instance);
}

}  // namespace Tovarin::Scripts::AssetLibrary
