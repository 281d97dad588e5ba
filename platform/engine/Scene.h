#pragma once
// Scene: a named set of root GameObjects, owned by the SceneManager.
//
// A scene is live once loaded and activated: its objects awake, enable and update. A scene
// loaded with activation held, and the manager's template scene, are dormant: objects exist
// (and can be built, queried and copied) but get no callbacks. Unloading destroys every
// object of the scene (OnDisable, then OnDestroy), cancels DestroyToken() and the owner
// tokens of its objects, and the Scene itself is destroyed, so hold Handle<Scene>.
#include <memory>
#include <string>
#include <vector>

#include "platform/async/CancellationSource.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace Platform {

class GameObject;

class Scene final : public Object {
public:
    ~Scene() override;

    // Whether the scene's objects run (loaded and activated, not a template scene).
    bool IsLive() const { return live_; }
    bool IsLoaded() const { return loaded_; }
    // The template scene and the persistent (survives loads) scene are special scenes that
    // never appear in the loaded list.
    bool IsTemplateScene() const { return kind_ == Kind::Template; }
    bool IsPersistent() const { return kind_ == Kind::Persistent; }

    int RootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

    // Owner cancellation: cancelled when the scene starts unloading.
    CancellationToken DestroyToken() const { return source_.Token(); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Object;
    friend class Application;
    enum class Kind { Normal, Persistent, Template };

    Scene(std::string name, Kind kind);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void SetLive(bool live);

    Kind kind_;
    bool loaded_ = false;
    bool live_ = false;
    std::vector<GameObject*> roots_;
    CancellationSource source_;
};

}  // namespace Platform
