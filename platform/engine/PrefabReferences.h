#pragma once
// Which component field types a prefab reference ({"ref": "id", "component": "Type"}) can fill.
//
// A field of type T*, Handle<T>, std::vector<T*> or std::vector<Handle<T>> takes references
// once Register<T>() ran for T (GameObject, Transform and Component are registered by the
// library itself; a module registers its own component classes next to its class
// registration). For a component type, {"ref": "id"} without "component" picks the object's
// first component of type T. JSON null sets the empty value. Main thread only.
#include <any>
#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Platform {

class PrefabReferences {
public:
    struct Kind {
        // Picks the referenced thing on an object when the reference names no component.
        std::function<Object*(GameObject*)> pick;
        // The target as a T (as its Object), nullptr for nullptr, nullopt when it is no T.
        std::function<std::optional<Object*>(Object*)> convert;
        // The field value from converted targets: one for plain fields, all for lists.
        std::function<std::any(Object*)> single;
        std::function<std::any(const std::vector<Object*>&)> list;
        const char* targetName = "";
        bool IsList() const { return static_cast<bool>(list); }
    };

    template <class T>
    static void Register(const char* displayName);

    // The reference kind of a field type, or nullptr when the type takes no references.
    static const Kind* Find(std::type_index fieldType);

private:
    static std::unordered_map<std::type_index, Kind>& Table();
    template <class T>
    static T* As(Object* o) {
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
};

template <class T>
void PrefabReferences::Register(const char* displayName) {
    Kind base;
    base.targetName = displayName;
    base.pick = [](GameObject* go) -> Object* {
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else {
            return dynamic_cast<Object*>(go->GetComponent<T>());
        }
    };
    base.convert = [](Object* o) -> std::optional<Object*> {
        if (o == nullptr) return static_cast<Object*>(nullptr);
        if (As<T>(o)) return o;
        if constexpr (std::is_same_v<T, GameObject>) {
            // A component given to an object field: its object.
            if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject();
        } else {
            // An object given to a component field: that object's component.
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (T* t = go->GetComponent<T>()) return dynamic_cast<Object*>(t);
            }
        }
        return std::nullopt;
    };
    auto& table = Table();

    Kind raw = base;
    raw.single = [](Object* o) { return std::any(As<T>(o)); };
    table[typeid(T*)] = raw;

    Kind handle = base;
    handle.single = [](Object* o) { return std::any(Handle<T>(As<T>(o))); };
    table[typeid(Handle<T>)] = handle;

    Kind rawList = base;
    rawList.list = [](const std::vector<Object*>& items) {
        std::vector<T*> out;
        for (Object* o : items) out.push_back(As<T>(o));
        return std::any(std::move(out));
    };
    table[typeid(std::vector<T*>)] = rawList;

    Kind handleList = base;
    handleList.list = [](const std::vector<Object*>& items) {
        std::vector<Handle<T>> out;
        for (Object* o : items) out.push_back(Handle<T>(As<T>(o)));
        return std::any(std::move(out));
    };
    table[typeid(std::vector<Handle<T>>)] = handleList;
}

}  // namespace Platform
