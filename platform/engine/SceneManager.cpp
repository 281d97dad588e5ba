/*
 * Takes scenes through build, activation and unloading, either at once or from a queue that
 * Process() drains. Immediate and queued loads share Build and Activate, and every unload ends in
 * DoUnload. owned_ holds the Scene objects while loaded_ lists the usable ones, so a scene built
 * but held is in the first and not the second. Standard exceptions from the builder, the scene
 * hooks and SceneLoaded listeners are caught and logged, so the operation still finishes.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

void SceneOperation::OnCompleted(std::function<void(SceneOperation&)> fn) {
    if (done_)
        fn(*this);
    else
        completed_.push_back(std::move(fn));
}

void SceneOperation::Finish() {
    done_ = true;
    // A failed operation keeps the progress it had: 0 after a failed build, 0.9 if the scene
    // vanished while held.
    if (error_.empty()) progress_ = 1.0f;
    // done_ is already set, so a callback that calls OnCompleted runs its function at once and
    // this list does not grow during the loop.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Console::Exception("scene operation '" + name_ + "' completion: " + e.what());
        }
    }
}

SceneManager::SceneManager(Application& app) : app_(app) {
    // Neither special scene enters owned_ or loaded_, so name lookups and single loads pass them
    // by. The template scene keeps live_ false.
    persistent_.reset(new Scene("DontDestroyOnLoad", Scene::Kind::Persistent));
    persistent_->loaded_ = true;
    persistent_->live_ = true;
    template_.reset(new Scene("Templates", Scene::Kind::Template));
    template_->loaded_ = true;
    CreateScene("Main");
}

SceneManager::~SceneManager() {
    // After an explicit Shutdown() the lists are empty and this second run has nothing to unload.
    Shutdown();
}

// Skips the builder, the loaded hook and SceneLoaded. A scene made here gets a container only if
// ProjectContext::Start() later finds it loaded.
Scene* SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name))
        throw DuplicateKeyError("A scene named '" + name + "' is already loaded");
    auto* s = new Scene(std::move(name), Scene::Kind::Normal);
    owned_.emplace_back(s);
    s->loaded_ = true;
    s->live_ = true;
    loaded_.push_back(s);
    if (!active_.IsAlive()) SetActiveScene(s);
    return s;
}

// Runs both steps on a local operation, ahead of anything queued. The result is read through the
// handle, so it is null if a callback unloaded the scene meanwhile.
Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneOperation op;
    op.name_ = std::string(name);
    op.mode_ = mode;
    if (!Build(op)) return nullptr;
    Activate(op);
    return op.scene_.Get();
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode,
                                                             bool activateOnLoad) {
    auto op = std::make_shared<SceneOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    op->allowActivation_ = activateOnLoad;
    pending_.push_back(op);
    return op;
}

bool SceneManager::Build(SceneOperation& op) {
    auto* s = new Scene(op.name_, Scene::Kind::Normal);
    // Owned before the builder runs, so a failed build can be discarded through DoUnload. As
    // loaded_ is still false, that skips the unloading hook and SceneUnloaded.
    owned_.emplace_back(s);
    op.scene_ = s;
    if (builder_) {
        try {
            builder_(*s, op.name_);
        } catch (const std::exception& e) {
            op.error_ = "Scene '" + op.name_ + "' couldn't be loaded: " + e.what();
            Console::Error(op.error_);
            DoUnload(s);
            op.scene_.Reset();
            op.Finish();
            return false;
        }
    }
    op.built_ = true;
    op.progress_ = 0.9f;
    return true;
}

void SceneManager::Activate(SceneOperation& op) {
    Scene* s = op.scene_.Get();
    if (!s) {
        op.error_ = "Scene '" + op.name_ + "' was discarded before activation";
        Console::Error(op.error_);
        op.Finish();
        return;
    }
    if (op.mode_ == LoadSceneMode::Single) {
        // A copy, since DoUnload erases from loaded_. With A active and B loaded, unloading A
        // makes B active briefly, unloading B leaves none, and SetActiveScene below then picks the
        // new scene.
        auto old = loaded_;
        for (Scene* o : old) DoUnload(o);
    }
    // Must precede SetActiveScene, which refuses a scene missing from loaded_.
    loaded_.push_back(s);
    s->loaded_ = true;
    // What the scene's set-up makes (its services' objects, copies spawned at once) belongs to
    // it: with the old scenes gone there is no other scene to hold them.
    if (op.mode_ == LoadSceneMode::Single || !active_.IsAlive()) SetActiveScene(s);
    if (loadedHook_) {
        try {
            loadedHook_(*s);
        } catch (const std::exception& e) {
            Console::Exception("scene '" + op.name_ + "' set-up: " + e.what());
        }
    }
    s->SetLive(true);
    try {
        sceneLoaded_.Invoke(s, op.mode_);
    } catch (const std::exception& e) {
        Console::Exception("sceneLoaded listener: " + std::string(e.what()));
    }
    op.Finish();
}

bool SceneManager::UnloadScene(Scene* scene) {
    // Compares addresses only, before scene is dereferenced, so null or an unlisted pointer is
    // turned down here.
    auto it = std::find(loaded_.begin(), loaded_.end(), scene);
    if (!scene || it == loaded_.end()) {
        Console::Error("Unloading a scene that is not loaded");
        return false;
    }
    if (loaded_.size() == 1) {
        Console::Error("Unloading the last loaded scene '" + scene->Name() + "' is not supported");
        return false;
    }
    DoUnload(scene);
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Console::Error("Unloading scene '" + std::string(name) + "', which is not loaded");
        return false;
    }
    return UnloadScene(s);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    op->kind_ = SceneOperation::Kind::Unload;
    op->scene_ = scene;
    // The name is copied now because the scene may be gone when the operation runs. A null scene
    // is accepted here and fails in Process().
    op->name_ = scene ? scene->Name() : std::string();
    pending_.push_back(op);
    return op;
}

void SceneManager::DoUnload(Scene* scene) {
    // Name and loaded state are saved first: the flag is cleared below, and the Scene is deleted
    // before SceneUnloaded needs the name.
    std::string name = scene->Name();
    const bool wasLoaded = scene->loaded_;
    if (wasLoaded && unloadingHook_) {
        try {
            unloadingHook_(*scene);
        } catch (const std::exception& e) {
            Console::Exception("scene '" + name + "' tear-down: " + e.what());
        }
    }
    scene->source_.Cancel();
    // Destroying one root can destroy others through its callbacks, so each is checked through a
    // handle.
    std::vector<Handle<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& r : roots)
        if (GameObject* g = r.Get()) ComponentAccess::DestroyNow(g);
    // Objects made by OnDestroy callbacks inside the scene go with it, without callbacks.
    while (!scene->roots_.empty()) ComponentAccess::DeleteSilently(scene->roots_.back());
    scene->live_ = false;
    scene->loaded_ = false;
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), scene), loaded_.end());
    Scene* oldActive = active_.Get();
    // Worked out before the erase from owned_ deletes the Scene, since active_ is a dead handle
    // afterwards.
    const bool wasActive = oldActive == scene;
    auto it =
        std::find_if(owned_.begin(), owned_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it != owned_.end()) owned_.erase(it);
    if (wasActive) {
        active_ = loaded_.empty() ? nullptr : loaded_.front();
        // The old scene is passed as null because it no longer exists.
        if (active_.IsAlive() && !shuttingDown_) activeChanged_.Invoke(nullptr, active_.Get());
    }
    if (wasLoaded && !shuttingDown_) sceneUnloaded_.Invoke(name);
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || std::find(loaded_.begin(), loaded_.end(), scene) == loaded_.end()) return false;
    Scene* old = active_.Get();
    // Choosing the scene that is already active succeeds without raising the event.
    if (old == scene) return true;
    active_ = scene;
    activeChanged_.Invoke(old, scene);
    return true;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount())
        throw OutOfRangeError("scene index " + std::to_string(index) + " out of range");
    return loaded_[index];
}

// Returns the first match in loaded_. Loads do not check names, so an additive load of a loaded
// name adds a second scene that this lookup does not reach.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (Scene* s : loaded_)
        if (s->Name() == name) return s;
    return nullptr;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
    if (!go || !scene) return;
    Transform* t = go->GetTransform();
    if (t->Parent())
        throw InvalidOperationError("Only root objects can move to another scene ('" + go->Name() +
                                    "')");
    if (go->scene_ == scene) return;
    ComponentAccess::MoveRoot(t, scene);
    // The same refresh as in SetLive, since the move may cross between a live and a dormant scene.
    go->RefreshHierarchy();
}

void SceneManager::Process() {
    // Operations queued by callbacks during this loop run in the same call. The local shared_ptr
    // keeps an operation alive after it leaves the queue.
    while (!pending_.empty()) {
        auto op = pending_.front();
        if (op->kind_ == SceneOperation::Kind::Unload) {
            pending_.erase(pending_.begin());
            Scene* s = op->scene_.Get();
            if (!s || !UnloadScene(s))
                op->error_ = "Scene '" + op->name_ + "' could not be unloaded";
            op->scene_.Reset();
            op->Finish();
            continue;
        }
        if (!op->built_ && !Build(*op)) {
            pending_.erase(pending_.begin());
            continue;
        }
        // A held load keeps later operations waiting, in request order.
        if (!op->allowActivation_) return;
        // Reached only once activation is allowed. With a held load of A followed by an unload of
        // B, B waits too; later calls see built_ set and do not build A again.
        pending_.erase(pending_.begin());
        Activate(*op);
    }
}

void SceneManager::Shutdown() {
    shuttingDown_ = true;
    // Dropped operations are not finished, so their callbacks do not run. Scenes they had built
    // stay in owned_ until the last loop below.
    pending_.clear();
    auto all = loaded_;
    for (Scene* s : all) DoUnload(s);
    for (Scene* special : {persistent_.get(), template_.get()}) {
        if (!special) continue;
        std::vector<Handle<GameObject>> roots(special->roots_.begin(), special->roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.Get()) ComponentAccess::DestroyNow(g);
        while (!special->roots_.empty()) ComponentAccess::DeleteSilently(special->roots_.back());
    }
    while (!owned_.empty()) DoUnload(owned_.back().get());
}

}  // namespace Platform
