#pragma once
// Internals shared by the engine's sources (not part of the public API).
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {
class Scene;

namespace Detail {

// Runs one callback; an escaping exception is written to the console and swallowed, so one
// faulty component cannot stop the frame.
template <class F>
void SafeCall(const Component* c, const char* what, F&& f);

std::string Describe(const Component* c);

template <class F>
void SafeCall(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Console::Exception(std::string(what) + " of " + Describe(c) + ": " + e.what());
    } catch (...) {
        Console::Exception(std::string(what) + " of " + Describe(c) + ": unknown exception");
    }
}

// Copy of a component created by registered type name, field by field.
std::unique_ptr<Component> CloneByRegistry(const Component& c);
// Makes a component of a registered class; see GameObject::AddComponent(name).
std::unique_ptr<Component> CreateByRegistry(std::string_view typeName);

}  // namespace Detail

// The engine sources' door to private object state.
struct ComponentAccess {
    // Destroys now, with callbacks; nested requests made by callbacks wait for the running one.
    static void DestroyNow(GameObject* go);
    static void DestroyNow(Component* c);

    static GameObject* NewObject(std::string name) { return new GameObject(std::move(name)); }
    static void SetTransform(GameObject* g, Transform* t) { g->transform_ = t; }
    static void SetTypeName(Component* c, std::string name) { c->typeName_ = std::move(name); }
    // The settings a copy takes over (see the Component copy constructor).
    static void CopySettings(const Component& from, Component* to) {
        to->typeName_ = from.typeName_;
        to->enabled_ = from.enabled_;
        to->cloner_ = from.cloner_;
    }
    static Component* Attach(GameObject* g, std::unique_ptr<Component> c) {
        return g->Attach(std::move(c));
    }
    static void CopyObjectState(const GameObject* src, GameObject* dst) {
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
    }
    static void LinkUnder(Transform* t, Transform* parent) { t->LinkUnder(parent); }
    static void LinkRoot(Transform* t, Scene* scene) { t->LinkRoot(scene); }
    static void MoveRoot(Transform* t, Scene* scene) {
        t->Unlink();
        t->LinkRoot(scene);
    }
    // Unlinks and frees a subtree without callbacks (leftovers of a scene being unloaded).
    static void DeleteSilently(GameObject* g) {
        g->GetTransform()->Unlink();
        delete g;
    }
    static void OnCloned(Component* c, const CloneMap& map) {
        Detail::SafeCall(c, "OnCloned", [&] { c->OnCloned(map); });
    }
    static void Refresh(GameObject* g) { g->RefreshHierarchy(); }
};
}  // namespace Platform
