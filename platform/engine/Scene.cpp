/*
 * Keeps a scene's ordered list of root objects and switches them between dormant and live.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

Scene::Scene(std::string name, Kind kind) : kind_(kind) {
    name_ = std::move(name);
}

Scene::~Scene() = default;

void Scene::AddRoot(GameObject* go, int index) {
    // With 3 roots, index 2 inserts before the last one, while 3 or -1 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(go);
    else
        roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

void Scene::SetLive(bool live) {
    if (live_ == live) return;
    live_ = live;
    // Handles are used because a refresh can run callbacks that destroy roots or change roots_.
    std::vector<Handle<GameObject>> roots(roots_.begin(), roots_.end());
    for (auto& r : roots)
        if (GameObject* g = r.Get()) g->RefreshHierarchy();
}

}  // namespace Platform
