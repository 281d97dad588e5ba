/*
 * Ties dependency containers to the application's life: one for the project and a child of it for
 * each scene set up once Start() has been called. The constructor plugs into the scene manager's
 * hooks and the frame stages, so scene set-up, tear-down and ticking arrive as callbacks. scenes_
 * pairs each scene with its container; its order drives ticking and, reversed, disposal at
 * shutdown. Requests for new components pass through the factory set in the constructor to a
 * process-wide table of makers keyed by type, and the requesting container decides which scene
 * hosts the object.
 */
#include "platform/engine/ProjectContext.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Console.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace Platform {
namespace {

struct MakerTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, Detail::NewComponentMaker> makers;
};

// A function-local static is built on first use, so registrations made during static
// initialisation of other source files find it ready.
MakerTable& Makers() {
    static MakerTable table;
    return table;
}

}  // namespace

namespace Detail {

void RegisterNewComponentMaker(std::type_index type, NewComponentMaker maker) {
    auto& t = Makers();
    std::lock_guard lock(t.mutex);
    // Registering a type again replaces its maker; the last one wins.
    t.makers[type] = std::move(maker);
}

GameObject* NewComponentHost(DiContainer& c, const std::string& name) {
    ProjectContext* project = ProjectContext::Current();
    if (project && &project->Container() == &c) {
        GameObject* go = GameObject::Create(name);
        Object::DontDestroyOnLoad(go);
        return go;
    }
    Application* app = Application::Current();
    if (!app) throw InvalidOperationError("A new component needs a running Application");
    // The active scene is the fallback for a container that has no entry in scenes_.
    Scene* scene = app->Scenes().GetActiveScene();
    // A scene is already in the loaded list when its set-up hook runs. Components made while its
    // container starts therefore land in it, even in an additive load where another scene is
    // active.
    if (project) {
        for (Scene* s : app->Scenes().LoadedScenes()) {
            if (project->SceneContainer(*s) == &c) scene = s;
        }
    }
    return scene ? GameObject::Create(name, scene) : GameObject::Create(name);
}

}  // namespace Detail

// Searches root objects only and returns the first match; SetUpScene puts one holder in each scene
// it handles.
SceneContext* SceneContext::Find(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (auto* ctx = root->GetComponent<SceneContext>()) return ctx;
    }
    return nullptr;
}

ProjectContext::ProjectContext(Application& app)
    : app_(app), container_(std::make_unique<DiContainer>()) {
    // Checked before any hook is replaced, so a refused second context leaves the first one's
    // hooks in place.
    if (app_.Services().TryGet<ProjectContext>())
        throw InvalidOperationError("The application already has a project context");
    // Registered without ownership: the context's owner decides its lifetime.
    app_.Services().Add<ProjectContext>(
        std::shared_ptr<ProjectContext>(std::shared_ptr<void>(), this));
    container_->SetNewComponentFactory(
        [this](DiContainer& c, std::type_index type, const std::string& name) {
            return MakeNewComponent(c, type, name);
        });
    // Scenes activated before Start() are skipped here, because Start() sets them up itself after
    // the project installers have run.
    app_.Scenes().SetSceneLoadedHook([this](Scene& s) {
        if (started_) SetUpScene(s);
    });
    app_.Scenes().SetSceneUnloadingHook([this](Scene& s) { TearDownScene(s); });
    stageHandlers_.push_back(app_.AddStageHandler(FrameStage::Tick, [this] { TickAll(false); }));
    stageHandlers_.push_back(app_.AddStageHandler(FrameStage::LateTick, [this] { TickAll(true); }));
}

ProjectContext::~ProjectContext() {
    // The stage handlers and hooks capture this, so they are detached before any container is
    // disposed.
    for (int id : stageHandlers_) app_.RemoveStageHandler(id);
    app_.Scenes().SetSceneLoadedHook(nullptr);
    app_.Scenes().SetSceneUnloadingHook(nullptr);
    // The entry is popped only after Dispose(), so SceneContainer() still finds the container
    // while its services shut down.
    while (!scenes_.empty()) {
        scenes_.back().container->Dispose();
        scenes_.pop_back();
    }
    container_->Dispose();
    if (app_.Services().TryGet<ProjectContext>() == this) app_.Services().Remove<ProjectContext>();
}

ProjectContext* ProjectContext::Current() {
    Application* app = Application::Current();
    return app ? app->Services().TryGet<ProjectContext>() : nullptr;
}

void ProjectContext::AddInstaller(ProjectInstaller installer) {
    if (started_) throw InvalidOperationError("Project installers must be added before Start()");
    installers_.push_back(std::move(installer));
}

// Affects scenes set up from now on; one that already has its container is not revisited. Several
// installers may share a name.
void ProjectContext::RegisterSceneInstaller(std::string sceneName, SceneInstaller installer) {
    sceneInstallers_.emplace_back(std::move(sceneName), std::move(installer));
}

void ProjectContext::Start() {
    if (started_) throw InvalidOperationError("The project context has already started");
    // Set before the installers run, so an installer can neither add another nor call Start()
    // again. It stays set if one throws.
    started_ = true;
    for (auto& install : installers_) install(*container_);
    container_->Start();
    for (Scene* s : app_.Scenes().LoadedScenes()) SetUpScene(*s);
}

DiContainer* ProjectContext::SceneContainer(const Scene& scene) const {
    for (const auto& e : scenes_)
        if (e.scene == &scene) return e.container.get();
    return nullptr;
}

void ProjectContext::SetUpScene(Scene& scene) {
    // A scene activated by a project installer during Start() already has its entry when Start()'s
    // own loop reaches it.
    if (SceneContainer(scene)) return;
    auto child = container_->CreateChild();
    DiContainer* raw = child.get();
    // Stored before the installers run, because NewComponentHost finds the scene by looking up
    // this container. Growth of the vector moves the owning pointer but not the container, so raw
    // stays valid.
    scenes_.push_back({&scene, std::move(child)});
    GameObject* holder = GameObject::Create("SceneContext", &scene);
    auto* ctx = holder->AddComponent<SceneContext>();
    ctx->container_ = raw;
    ctx->sceneName_ = scene.Name();
    try {
        if (container_->HasBinding<SignalBus>()) SignalBusInstaller::Install(*raw);
        for (auto& [name, install] : sceneInstallers_)
            if (name == scene.Name()) install(*raw, scene);
        // A failure here or in an installer is rethrown: SceneManager::Activate logs it and still
        // makes the scene live, while Start() passes it to its caller. The entry remains, so the
        // container is disposed with the scene.
        raw->Start();
    } catch (const std::exception& e) {
        Console::Exception("Scene '" + scene.Name() + "' failed to install: " + e.what());
        throw;
    }
}

void ProjectContext::TearDownScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const SceneEntry& e) { return e.scene == &scene; });
    if (it == scenes_.end()) return;
    // Taken out of scenes_ before disposal, so lookups and ticks no longer reach the container
    // while its services shut down.
    std::unique_ptr<DiContainer> container = std::move(it->container);
    scenes_.erase(it);
    container->Dispose();
}

void ProjectContext::TickAll(bool late) {
    if (!started_) return;
    auto tick = [late](DiContainer& c) { late ? c.LateTick() : c.Tick(); };
    tick(*container_);
    // Index loop: a tick may load or unload scenes.
    for (size_t i = 0; i < scenes_.size(); ++i) tick(*scenes_[i].container);
}

std::shared_ptr<void> ProjectContext::MakeNewComponent(DiContainer& c, std::type_index type,
                                                       const std::string& name) {
    // The maker is copied under the lock and called outside it. Building a component can request
    // or register others, and locking the same std::mutex again on this thread would deadlock.
    Detail::NewComponentMaker maker;
    {
        auto& t = Makers();
        std::lock_guard lock(t.mutex);
        auto it = t.makers.find(type);
        if (it != t.makers.end()) maker = it->second;
    }
    if (!maker)
        throw NotSupportedError("'" + TypeName(type) +
                                "' cannot be made as a new component: call "
                                "Platform::RegisterNewComponent<T>() first");
    GameObject* go = Detail::NewComponentHost(c, name.empty() ? TypeName(type) : name);
    // A Component* may point inside an object with several bases; dynamic_cast to void* gives the
    // start of the complete object. The returned pointer has no control block, so dropping it
    // destroys nothing.
    Component* comp = maker(go, c);
    // The concrete class's address: makers hand back the component cast from C*, and
    // RegisterNewComponent<C> is typed, so cast back through the registered maker's type.
    return std::shared_ptr<void>(std::shared_ptr<void>(), dynamic_cast<void*>(comp));
}

}  // namespace Platform
