#pragma once
// ExtensionMethod: JSON text of values, scene paths of objects, numeric vectors as engine
// vectors, get-or-add of components and a colour with a new alpha.
//
// GetPath(transform): the names from the scene root down to the object, joined by "/" (a root
// gives its own name); null gives "". AsEngineVector2/3 take any value with public X, Y (and
// Z) members. GetOrAddComponent answers the object's first T, adding one when it has none.
#include <string>

#include "framework/Scripts/Utilities/Helpers/StringExtension.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::Utilities::Extension {

template <class V>
concept NumericVector2 = requires(const V& v) {
    static_cast<float>(v.X);
    static_cast<float>(v.Y);
};
template <class V>
concept NumericVector3 = NumericVector2<V> && requires(const V& v) {
    static_cast<float>(v.Z);
};

struct ExtensionMethod {
    template <class T>
    static std::string ToJson(const T& obj) {
        return ::Utilities::Extension::StringExtension::ToJson(obj);
    }

    static std::string GetPath(const Platform::Transform* transform);
    static std::string Path(const Platform::Component* component);
    static std::string Path(const Platform::GameObject* gameObject);

    template <NumericVector2 V>
    static Platform::Vector2 AsEngineVector2(const V& v) {
        return {static_cast<float>(v.X), static_cast<float>(v.Y)};
    }
    template <NumericVector3 V>
    static Platform::Vector3 AsEngineVector3(const V& v) {
        return {static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z)};
    }
};

struct ComponentExtension {
    template <class T>
    static T* GetOrAddComponent(Platform::GameObject* gameObject) {
        return gameObject ? gameObject->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetOrAddComponent(Platform::Transform* transform) {
        return transform ? GetOrAddComponent<T>(transform->GetGameObject()) : nullptr;
    }
    static constexpr Platform::Color CloneAndSetAlpha(Platform::Color color, float alpha) {
        return Platform::Color(color.r, color.g, color.b, alpha);
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
