#pragma once
// SceneManager: loads, activates and unloads scenes (Application::Scenes()).
//
// There is always an active scene: the application starts with an empty scene "Main".
// Beside the loaded scenes there are two special scenes: the persistent scene (objects given
// to DontDestroyOnLoad; never unloaded by loads) and the template scene (dormant objects that
// serve as originals for Instantiate, e.g. prefabs).
//
// Loading by name: the scene builder hook (SetSceneBuilder; the prefab loader plugs in and
// builds content/Scenes/<name>.json) fills a new dormant scene; without a builder the scene
// starts empty. A builder that throws fails the load: the half-built scene is discarded, the
// error is written to the console and on the operation, and nothing else changes (a single
// load keeps the old scenes).
//
// Activation, in order: in Single mode every loaded scene is unloaded; the new scene joins
// the loaded list; it becomes the active scene when the mode is Single or no scene is active
// (so objects made by its set-up are its own); the scene-loaded hook runs (scene installers,
// the scene container); the scene turns live (its objects awake and enable); SceneLoaded
// listeners run; the operation completes.
//
// LoadScene completes at once. LoadSceneAsync builds and activates at the start of the next
// frame; with activateOnLoad false it builds and then holds (Progress 0.9, IsDone false)
// until AllowSceneActivation(true), activating at the start of the frame after that.
// UnloadScene destroys at once; UnloadSceneAsync at the start of the next frame. Unloading
// the active scene makes the first other loaded scene active; the last loaded scene cannot
// be unloaded (the request fails with an error line).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"

namespace Platform {

class Application;

enum class LoadSceneMode { Single, Additive };

class SceneOperation {
public:
    bool IsDone() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // 0 before the build, 0.9 when built and held, 1 when done.
    float Progress() const { return progress_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The scene loaded (dead handle for an unload or a failure).
    Handle<Scene> GetScene() const { return scene_; }
    const std::string& SceneName() const { return name_; }
    // Runs when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(SceneOperation&)> fn);

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind kind_ = Kind::Load;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    Handle<Scene> scene_;
    bool built_ = false;
    bool done_ = false;
    bool allowActivation_ = true;
    float progress_ = 0;
    std::string error_;
    std::vector<std::function<void(SceneOperation&)>> completed_;
    void Finish();
};

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene, std::string_view name)>;
    using SceneHook = std::function<void(Scene& scene)>;

    explicit SceneManager(Application& app);
    ~SceneManager();

    // A new, empty, live scene added to the loaded list. DuplicateKeyError if a loaded
    // scene has that name.
    Scene* CreateScene(std::string name);
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single,
                                                   bool activateOnLoad = true);
    // False (with an error line) for a scene that is not loaded or the last loaded scene.
    bool UnloadScene(Scene* scene);
    bool UnloadScene(std::string_view name);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);

    Scene* GetActiveScene() const { return active_.Get(); }
    // False for a scene that is not loaded.
    bool SetActiveScene(Scene* scene);
    int SceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;                  // OutOfRangeError
    Scene* GetSceneByName(std::string_view name) const;  // nullptr if not loaded
    const std::vector<Scene*>& LoadedScenes() const { return loaded_; }
    Scene* PersistentScene() const { return persistent_.get(); }
    Scene* TemplateScene() const { return template_.get(); }
    // Moves a root object (with its subtree) to another scene.
    void MoveGameObjectToScene(GameObject* go, Scene* scene);

    void SetSceneBuilder(Builder builder) { builder_ = std::move(builder); }
    // Runs when a loaded scene activates, before its objects awake (scene container).
    void SetSceneLoadedHook(SceneHook hook) { loadedHook_ = std::move(hook); }
    // Runs when a scene starts unloading, before its objects are destroyed.
    void SetSceneUnloadingHook(SceneHook hook) { unloadingHook_ = std::move(hook); }

    Event<Scene*, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }
    // Gets the name of the unloaded scene (the Scene is gone by then).
    Event<const std::string&>& SceneUnloaded() { return sceneUnloaded_; }
    Event<Scene*, Scene*>& ActiveSceneChanged() { return activeChanged_; }

    // Pending async operations (start of every frame; the Application calls it).
    void Process();
    // Unloads everything, special scenes included (application shutdown). The unloading hook
    // still runs for each loaded scene; the scene events do not fire.
    void Shutdown();

private:
    bool Build(SceneOperation& op);
    void Activate(SceneOperation& op);
    void DoUnload(Scene* scene);

    Application& app_;
    std::vector<std::unique_ptr<Scene>> owned_;
    std::vector<Scene*> loaded_;
    Handle<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> template_;
    std::vector<std::shared_ptr<SceneOperation>> pending_;
    Builder builder_;
    SceneHook loadedHook_;
    SceneHook unloadingHook_;
    Event<Scene*, LoadSceneMode> sceneLoaded_;
    Event<const std::string&> sceneUnloaded_;
    Event<Scene*, Scene*> activeChanged_;
    bool shuttingDown_ = false;
};

}  // namespace Platform
