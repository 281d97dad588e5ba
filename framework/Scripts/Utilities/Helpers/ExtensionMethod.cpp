/*
 * Builds the scene path of an object by walking its parents; both Path overloads lead to GetPath
 * and give "" for null.
 */
#include "framework/Scripts/Utilities/Helpers/ExtensionMethod.h"

#include <vector>

namespace Tovarin::Scripts::Utilities::Extension {

std::string ExtensionMethod::GetPath(const Platform::Transform* transform) {
    if (transform == nullptr) return "";
    std::vector<const Platform::Transform*> chain;
    for (const Platform::Transform* t = transform; t != nullptr; t = t->Parent())
        chain.push_back(t);
    std::string path;
    // The chain was gathered from the object up to the root, so it is read backwards to put the
    // root first. The separator depends on the path so far being non-empty.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

std::string ExtensionMethod::Path(const Platform::Component* component) {
    return component ? GetPath(component->GetTransform()) : "";
}

std::string ExtensionMethod::Path(const Platform::GameObject* gameObject) {
    return gameObject ? GetPath(gameObject->GetTransform()) : "";
}

}  // namespace Tovarin::Scripts::Utilities::Extension
