#pragma once
// ProjectContext: the project container and one container per loaded scene, on an Application.
//
// - Project installers run once, in registration order, at Start(); then the container starts
//   (eager instances, then Initialize hooks).
// - Every scene that activates afterwards gets a child container of the project one, carried by
//   a "SceneContext" object in that scene: a scoped signal bus (when the project binds one), then
//   the installers registered for that scene's name, in registration order, then Start(). Scenes
//   already loaded at Start() get theirs at once.
// - Tick and LateTick hooks run in the Tick and LateTick stages: the project container first, then
//   each scene container in the order the scenes were loaded.
// - A scene's container is disposed when the scene starts unloading, before its objects are
//   destroyed; at shutdown scene containers go first, newest first, then the project container.
// - Components bound "as a new component on a new object" are made through
//   NewComponentFactory<C> (typed) or, for the binder's FromNewComponentOnNewGameObject, through
//   the classes registered with RegisterNewComponent<C>(). In the project container the new object
//   survives scene loads; in a scene container it lives in that scene.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Platform {

class Application;
class Scene;

// Marks the scene's container; found by SceneContext::Find(scene).
class SceneContext : public Component {
public:
    DiContainer* Container() const { return container_; }
    const std::string& SceneName() const { return sceneName_; }
    static SceneContext* Find(Scene& scene);

private:
    friend class ProjectContext;
    DiContainer* container_ = nullptr;
    std::string sceneName_;
};

class ProjectContext {
public:
    using ProjectInstaller = std::function<void(DiContainer&)>;
    using SceneInstaller = std::function<void(DiContainer&, Scene&)>;

    explicit ProjectContext(Application& app);
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    // The context of the current Application, or null.
    static ProjectContext* Current();

    DiContainer& Container() { return *container_; }

    void AddInstaller(ProjectInstaller installer);
    template <class TInstaller, class... Args>
    void AddInstaller(Args... args) {
        AddInstaller([=](DiContainer& c) { c.Install<TInstaller>(args...); });
    }
    void RegisterSceneInstaller(std::string sceneName, SceneInstaller installer);

    // Runs the project installers and starts the container. InvalidOperationError when called
    // twice.
    void Start();
    bool Started() const { return started_; }

    // The container of a loaded scene, or null (not loaded, or loaded before Start()).
    DiContainer* SceneContainer(const Scene& scene) const;

private:
    void SetUpScene(Scene& scene);
    void TearDownScene(Scene& scene);
    void TickAll(bool late);
    std::shared_ptr<void> MakeNewComponent(DiContainer& c, std::type_index type,
                                           const std::string& name);

    struct SceneEntry {
        Scene* scene;
        std::unique_ptr<DiContainer> container;
    };

    Application& app_;
    std::unique_ptr<DiContainer> container_;
    std::vector<ProjectInstaller> installers_;
    std::vector<std::pair<std::string, SceneInstaller>> sceneInstallers_;
    std::vector<SceneEntry> scenes_;
    std::vector<int> stageHandlers_;
    bool started_ = false;
};

namespace Detail {

using NewComponentMaker = std::function<Component*(GameObject*, DiContainer&)>;
void RegisterNewComponentMaker(std::type_index type, NewComponentMaker maker);
// The object for a new component: persistent under the project container, else in the
// container's scene (or the active scene).
GameObject* NewComponentHost(DiContainer& c, const std::string& name);

// Constructor arguments as the container reads them (Detail::WithConstructorArgs). A
// component's arguments read from its constructor are resolved in the compiler's order.
template <class C>
C* AddInjectedComponent(GameObject* go, DiContainer& c) {
    return WithConstructorArgs<C>(
        c, [go](auto&&... a) { return go->AddComponent<C>(std::forward<decltype(a)>(a)...); });
}

}  // namespace Detail

// Lets the binder's FromNewComponentOnNewGameObject make C (constructor dependencies included).
template <class C>
void RegisterNewComponent() {
    Detail::RegisterNewComponentMaker(
        std::type_index(typeid(C)), [](GameObject* go, DiContainer& c) {
            return static_cast<Component*>(Detail::AddInjectedComponent<C>(go, c));
        });
}

// A factory for Binder::FromFactory that makes C on a new object named `objectName` (the class's
// C++ name when empty). The object owns the component; the container only refers to it.
template <class C>
auto NewComponentFactory(std::string objectName = {}) {
    return [objectName](DiContainer& c) -> std::shared_ptr<C> {
        GameObject* go =
            Detail::NewComponentHost(c, objectName.empty() ? TypeName(TypeIdOf<C>()) : objectName);
        C* comp = Detail::AddInjectedComponent<C>(go, c);
        return std::shared_ptr<C>(std::shared_ptr<void>(), comp);
    };
}

}  // namespace Platform
