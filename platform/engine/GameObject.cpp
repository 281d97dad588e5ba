/*
 * Implements object creation, activity, lookup, destruction and copying over the tree formed by
 * Transform parent and child links. Each object owns its components, and most work here is a
 * pre-order walk from a Transform that ends in component callbacks. Activity changes go through
 * RefreshHierarchy, which works on handles because a callback may destroy what is still to be
 * visited. Destruction is guarded by a shared depth counter and queue, so a destroy requested from
 * a callback waits until the running one has finished. Copying builds the whole new tree first,
 * then links it, remaps references and refreshes it, in that order.
 */
#include "platform/engine/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace Platform {

namespace {

Application& RequireApp() {
    Application* app = Application::Current();
    if (!app) throw InvalidOperationError("GameObject: no running Application");
    return *app;
}

// Pre-order: a parent is written before its descendants. ComponentAccess::DestroyNow depends on
// this, since walking the list backwards then meets children before their parent.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->GetTransform()->Children())
        CollectSubtree(child->GetGameObject(), out);
}

// Handles let a caller run callbacks between entries: an object destroyed meanwhile resolves to
// null instead of leaving a dangling pointer.
std::vector<ObjectHandle> SubtreeHandles(GameObject* go) {
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    std::vector<ObjectHandle> out;
    out.reserve(all.size());
    for (GameObject* g : all) out.push_back(g->GetHandle());
    return out;
}

// Nested destroy requests made by callbacks while a destruction runs.
int destroyDepth = 0;
// First in, first out. Handles are stored because a queued target may be gone before its turn, for
// example when it was queued twice or its parent was destroyed first.
std::vector<ObjectHandle> nestedDestroys;

// The entry is erased before the destroy starts, because DestroyNow calls this function again when
// its own depth returns to 0. That inner call may empty the queue, and the outer loop then simply
// ends. A dead handle gives null, fails both casts and is dropped.
void RunNestedDestroys() {
    while (!nestedDestroys.empty()) {
        ObjectHandle h = nestedDestroys.front();
        nestedDestroys.erase(nestedDestroys.begin());
        Object* o = h.Get();
        if (auto* go = dynamic_cast<GameObject*>(o))
            ComponentAccess::DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            ComponentAccess::DestroyNow(c);
    }
}

}  // namespace

// Falls back to the demangled dynamic type when the component reports no type name. __cxa_demangle
// allocates its result with malloc, hence the free, which also accepts the null of a failed call.
std::string Detail::Describe(const Component* c) {
    std::string type = c->TypeName();
    if (type.empty()) {
        int status = 0;
        char* d = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
        type = status == 0 && d ? d : typeid(*c).name();
        std::free(d);
    }
    return type + " on '" + c->Name() + "'";
}

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
}

// Frees memory only; OnDisable and OnDestroy are run beforehand by ComponentAccess::DestroyNow.
// transform_ is still null if construction stopped before a Transform was set.
GameObject::~GameObject() {
    // Children go first; the Transform (holding the child list) goes last.
    if (transform_) {
        // The loop runs over a copy and the member list is emptied first, so nothing done while a
        // child is deleted can disturb the iteration.
        auto children = transform_->children_;
        transform_->children_.clear();
        for (Transform* child : children) {
            child->parent_ = nullptr;
            delete child->GetGameObject();
        }
    }
    while (!components_.empty()) components_.pop_back();
}

// The Application is checked before anything is allocated, so a throw there leaks nothing.
// Attaching the Transform before any other component puts it at index 0, which the destructor
// relies on to release it last.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Application& app = RequireApp();
    auto* go = new GameObject(std::move(name));
    go->transform_ = static_cast<Transform*>(go->Attach(std::make_unique<Transform>()));
    if (parent)
        go->transform_->LinkUnder(parent);
    else
        go->transform_->LinkRoot(app.Scenes().GetActiveScene());
    return go;
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Application& app = RequireApp();
    auto* go = new GameObject(std::move(name));
    go->transform_ = static_cast<Transform*>(go->Attach(std::make_unique<Transform>()));
    go->transform_->LinkRoot(scene ? scene : app.Scenes().GetActiveScene());
    return go;
}

// The source is made on the first request, so destruction has nothing to cancel for objects whose
// token was never asked for.
CancellationToken GameObject::DestroyToken() const {
    if (!destroySource_) destroySource_.emplace();
    return destroySource_->Token();
}

Scene* GameObject::GetScene() const {
    return transform_->Root()->GetGameObject()->scene_;
}

// Stops at the first inactive object on the way up. At the root, t holds the object whose scene_
// decides the rest: a tree not linked to a scene counts as inactive, as does one in a scene that
// is not live.
bool GameObject::ActiveInHierarchy() const {
    const Transform* t = transform_;
    for (;;) {
        if (!t->GetGameObject()->activeSelf_) return false;
        if (!t->parent_) break;
        t = t->parent_;
    }
    const Scene* s = t->GetGameObject()->scene_;
    return s && s->IsLive();
}

// The flag changes before the refresh, so components re-evaluate against the new state. Setting
// the current value again triggers no callbacks.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::Count)
        throw OutOfRangeError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    layer_ = layer;
}

// Takes ownership; if it throws for a second Transform, the component is freed with the
// unique_ptr. The component is stored before Refresh so that callbacks can already find it, and
// raw stays valid if the vector grows because only the owning pointers move. On a dying object it
// is stored but not refreshed. transform_ is not set here; callers do that.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    if (dynamic_cast<Transform*>(c.get()) && transform_)
        throw InvalidOperationError("GameObject '" + name_ + "' already has a Transform");
    c->gameObject_ = this;
    c->name_.clear();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (!dying_) raw->Refresh();
    return raw;
}

Component* GameObject::AddComponent(std::string_view registeredTypeName) {
    auto c = Detail::CreateByRegistry(registeredTypeName);
    return Attach(std::move(c));
}

// Components marked destroyed_ can still sit in the list while a destruction runs, so they are
// filtered out here.
Component* GameObject::FindComponent(bool (*match)(const Component*)) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && match(c.get())) return c.get();
    return nullptr;
}

// Appends without clearing out, which lets CollectInChildren gather a whole subtree into one
// vector.
void GameObject::CollectComponents(bool (*match)(const Component*),
                                   std::vector<Component*>& out) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && match(c.get())) out.push_back(c.get());
}

// The first check covers the ancestors of the starting object; children then need just their own
// flag. An inactive child hides its whole subtree. With children B and C under A, and D under B,
// the order is A, B, D, C.
Component* GameObject::FindInChildren(bool (*match)(const Component*), bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (Component* c = FindComponent(match)) return c;
    for (Transform* child : transform_->children_) {
        GameObject* g = child->GetGameObject();
        if (!includeInactive && !g->activeSelf_) continue;
        if (Component* c = g->FindInChildren(match, includeInactive)) return c;
    }
    return nullptr;
}

void GameObject::CollectInChildren(bool (*match)(const Component*), bool includeInactive,
                                   std::vector<Component*>& out) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    CollectComponents(match, out);
    for (Transform* child : transform_->children_) {
        GameObject* g = child->GetGameObject();
        if (!includeInactive && !g->activeSelf_) continue;
        g->CollectInChildren(match, includeInactive, out);
    }
}

// An inactive object is skipped but the climb goes on, so a search from a switched-off child can
// still find a component on its active parent.
Component* GameObject::FindInParent(bool (*match)(const Component*), bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent_) {
        const GameObject* g = t->GetGameObject();
        if (!includeInactive && !g->ActiveInHierarchy()) continue;
        if (Component* c = g->FindComponent(match)) return c;
    }
    return nullptr;
}

// Refresh can run callbacks that destroy objects or components, so both levels are walked through
// handles and dead entries are skipped. Objects added to the subtree during the walk are not in
// the snapshot.
void GameObject::RefreshHierarchy() {
    for (const ObjectHandle& h : SubtreeHandles(this)) {
        auto* g = static_cast<GameObject*>(h.Get());
        if (!g) continue;
        // Taken when the object's turn comes, so it includes components that callbacks on earlier
        // objects added to it.
        std::vector<Handle<Component>> comps;
        comps.reserve(g->components_.size());
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (Component* p = c.Get()) p->Refresh();
    }
}

// Tests activeSelf_ alone, so an inactive ancestor above the starting object does not stop the
// walk. The child list is copied after fn has run: children that fn adds to this object are
// visited, and later relinking does not upset the loop. The copy holds raw pointers, so fn must
// not delete this object or a child still to be visited.
void GameObject::ForEachInHierarchy(const std::function<void(GameObject*)>& fn,
                                    bool includeInactive) {
    if (!includeInactive && !activeSelf_) return;
    fn(this);
    auto children = transform_->children_;
    for (Transform* child : children)
        child->GetGameObject()->ForEachInHierarchy(fn, includeInactive);
}

// Prepends one ancestor at a time: for C under B under root A, path grows from "C" to "B/C" to
// "A/B/C".
std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_->parent_; t; t = t->parent_)
        path = t->GetGameObject()->name_ + "/" + path;
    return path;
}

namespace {

// Checking activeSelf_ is enough because the search starts at a scene root and turns back at the
// first inactive object, so every ancestor of a match has passed the test.
GameObject* FindActiveByName(GameObject* go, std::string_view name) {
    if (!go->ActiveSelf()) return nullptr;
    if (go->Name() == name) return go;
    for (Transform* child : go->GetTransform()->Children())
        if (GameObject* f = FindActiveByName(child->GetGameObject(), name)) return f;
    return nullptr;
}

// f returns true to stop the search. The persistent scene comes last, so its result is not needed.
// Without an Application f is not called and the queries find nothing.
template <class F>
void ForEachSearchScene(F&& f) {
    Application* app = Application::Current();
    if (!app) return;
    for (Scene* s : app->Scenes().LoadedScenes())
        if (s->IsLive() && f(s)) return;
    if (Scene* p = app->Scenes().PersistentScene()) f(p);
}

void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out) {
    if (!go->ActiveSelf()) return;
    if (go->CompareTag(tag)) out.push_back(go);
    for (Transform* child : go->GetTransform()->Children())
        CollectTagged(child->GetGameObject(), tag, out);
}

}  // namespace

// A name without "/" matches at any depth; one with "/" is anchored at a root. For
// "/World/Player/Arm" the leading slash is dropped, "World" must equal a root's name, and
// "Player/Arm" is resolved below that root. "/World" can match only a root itself.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    const bool isPath = name.find('/') != std::string_view::npos;
    std::string_view rel = name;
    if (isPath && !rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    ForEachSearchScene([&](Scene* s) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (isPath) {
                auto slash = rel.find('/');
                std::string_view first = rel.substr(0, slash);
                if (root->Name() != first || !root->ActiveSelf()) continue;
                Transform* t = slash == std::string_view::npos
                                   ? root->GetTransform()
                                   : root->GetTransform()->Find(rel.substr(slash + 1));
                // The target or an object between it and the root may be inactive. found then
                // stays null and the search moves on to the next root, which may have the same
                // name.
                if (t && t->GetGameObject()->ActiveInHierarchy()) found = t->GetGameObject();
            } else {
                found = FindActiveByName(root, name);
            }
            if (found) return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    // Returning false keeps the search going, so matches from all searched scenes are gathered, in
    // scene order.
    ForEachSearchScene([&](Scene* s) {
        for (GameObject* root : s->GetRootGameObjects()) CollectTagged(root, tag, out);
        return false;
    });
    return out;
}

// Walks every searched scene even when the first object matches, so it costs as much as the full
// query.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---- destruction ----

void Object::DestroyImmediate(Object* obj) {
    // obj must still point to an existing object, since its handle is read through it. Transform
    // is tested before Component because it is one, and would otherwise reach the component path,
    // which ignores it without an error.
    if (!obj || !obj->GetHandle().IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        ComponentAccess::DestroyNow(go);
    } else if (auto* t = dynamic_cast<Transform*>(obj)) {
        (void)t;
        Console::Error(
            "Destroying the transform component is not allowed; destroy the GameObject instead");
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        ComponentAccess::DestroyNow(c);
    } else if (dynamic_cast<Scene*>(obj)) {
        Console::Error("A scene cannot be destroyed; unload it through the SceneManager");
    }
}

// Runs in phases over the whole subtree: mark, OnDisable, cancel owner tokens, OnDestroy, then
// unlink and delete. An object already marked returns at once, so a callback that destroys part of
// the same subtree has no effect.
void ComponentAccess::DestroyNow(GameObject* go) {
    if (!go || go->dying_) return;
    // Deleting now could free objects that the running destruction still holds as raw pointers, so
    // the request is queued and the target stays usable until the outer call ends.
    if (destroyDepth > 0) {
        nestedDestroys.push_back(go->GetHandle());
        return;
    }
    ++destroyDepth;
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    // All are marked before the first callback, so Attach no longer refreshes components added to
    // any of them.
    for (GameObject* g : all) g->dying_ = true;
    Application* app = Application::Current();
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (c->enabledCalled_) {
                // Cleared before the call so that OnDisable cannot be run a second time for the
                // same enable.
                c->enabledCalled_ = false;
                if (app) app->Untrack(c.get());
                Component* raw = c.get();
                Detail::SafeCall(raw, "OnDisable", [raw] { raw->OnDisable(); });
            }
    // Owners end what they own (tasks, tweens) before any OnDestroy runs.
    for (GameObject* g : all) {
        if (g->destroySource_) g->destroySource_->Cancel();
        for (auto& c : g->components_)
            if (c->destroySource_) c->destroySource_->Cancel();
    }
    // The reverse of pre-order: A, B, D, C becomes C, D, B, A, so D is handled before its parent
    // B. Components within one object still go in list order.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        // Indexing and re-reading the size keep the loop valid when an OnDestroy adds a component
        // to this object.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                // Set before the call, so lookups made inside OnDestroy no longer return this
                // component. One that never awoke gets the mark without the callback.
                c->destroyed_ = true;
                Detail::SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            c->destroyed_ = true;
        }
    }
    // Unlinked first so that no parent or scene list keeps a pointer to freed memory. The delete
    // takes the descendants with it, and the depth is still raised, so requests made by
    // destructors are queued as well.
    go->transform_->Unlink();
    delete go;
    --destroyDepth;
    if (destroyDepth == 0) RunNestedDestroys();
}

// Unlike the object path, destroyed_ is set after OnDestroy, so the component can still be found
// during its own callback. A Transform is ignored, as it lives as long as its object.
void ComponentAccess::DestroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->GetGameObject();
    if (destroyDepth > 0) {
        nestedDestroys.push_back(c->GetHandle());
        return;
    }
    ++destroyDepth;
    c->dying_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        if (Application* app = Application::Current()) app->Untrack(c);
        Detail::SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) Detail::SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    if (go) {
        auto& list = go->components_;
        // Searched by pointer after the callbacks, which may have changed the list. Erasing the
        // entry deletes c, so it must not be used afterwards. A component without an object is
        // marked but not freed here.
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    --destroyDepth;
    if (destroyDepth == 0) RunNestedDestroys();
}

// ---- copies ----

namespace {

// Builds an unlinked copy, recording each original and its copy in map and each non-Transform
// component in made. References are not remapped here, because the map is complete only after the
// outermost call returns.
GameObject* CloneTree(const GameObject* src, CloneMap& map, std::vector<Component*>& made) {
    auto* copy = ComponentAccess::NewObject(src->Name());
    try {
        for (const auto& c : src->Components()) {
            // Only the local placement is carried over. The parent and child links belong to the
            // source tree and are rebuilt by the recursion below.
            if (auto* t = dynamic_cast<const Transform*>(c.get())) {
                auto nt = std::make_unique<Transform>();
                nt->SetLocalPosition(t->LocalPosition());
                nt->SetLocalEulerAngles(t->LocalEulerAngles());
                nt->SetLocalScale(t->LocalScale());
                map.Add(t, nt.get());
                Component* attached = ComponentAccess::Attach(copy, std::move(nt));
                ComponentAccess::SetTransform(copy, static_cast<Transform*>(attached));
                continue;
            }
            // A null clone aborts the whole copy instead of silently leaving a component out.
            std::unique_ptr<Component> nc = c->Clone();
            if (!nc)
                throw NotSupportedError("Clone of " + Detail::Describe(c.get()) + " gave nothing");
            map.Add(c.get(), nc.get());
            made.push_back(nc.get());
            ComponentAccess::Attach(copy, std::move(nc));
        }
        ComponentAccess::CopyObjectState(src, copy);
        map.Add(src, copy);
        for (Transform* child : src->GetTransform()->Children()) {
            GameObject* cc = CloneTree(child->GetGameObject(), map, made);
            ComponentAccess::LinkUnder(cc->GetTransform(), copy->GetTransform());
        }
    } catch (...) {
        // Children already linked go with it through the destructor. Each level of the recursion
        // deletes its own unlinked copy and rethrows, so no partial tree remains.
        delete copy;
        throw;
    }
    return copy;
}

// pos and euler must be given together, as euler is read whenever pos is set. A null original
// gives null even without an Application.
GameObject* Place(const GameObject* original, Transform* parent, bool world, const Vector3* pos,
                  const Vector3* euler) {
    if (!original) return nullptr;
    Application& app = RequireApp();
    CloneMap map;
    std::vector<Component*> made;
    GameObject* copy = CloneTree(original, map, made);
    Transform* t = copy->GetTransform();
    Vector3 worldPos = original->GetTransform()->Position();
    Vector3 worldEuler = original->GetTransform()->EulerAngles();
    if (parent)
        ComponentAccess::LinkUnder(t, parent);
    else
        ComponentAccess::LinkRoot(t, app.Scenes().GetActiveScene());
    // World values are applied after linking because they depend on the parent. Without rotation
    // or scale, take an original at local x 2 and world x 5, copied under a parent at x 10: with
    // world false it keeps local 2 and lands at 12; with world true it stays at 5, local -5. Scale
    // keeps its local value in every case.
    if (pos) {
        t->SetPosition(*pos);
        t->SetEulerAngles(*euler);
    } else if (world) {
        t->SetPosition(worldPos);
        t->SetEulerAngles(worldEuler);
    }
    // Must come before the Refresh below, so that callbacks started there see references to the
    // copies and not to the original tree.
    for (Component* c : made) ComponentAccess::OnCloned(c, map);
    ComponentAccess::Refresh(copy);
    return copy;
}

}  // namespace

GameObject* Object::Instantiate(const GameObject* original, Transform* parent,
                                bool worldPositionStays) {
    return Place(original, parent, worldPositionStays, nullptr, nullptr);
}

// The explicit position takes precedence in Place, so the true passed for world has no effect.
GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Vector3 eulerAngles,
                                Transform* parent) {
    return Place(original, parent, true, &position, &eulerAngles);
}

}  // namespace Platform
