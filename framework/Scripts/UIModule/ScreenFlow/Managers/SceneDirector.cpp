/*
 * Moves the game between scenes, mostly through the asset library and on one path through the
 * engine's own loader. A change to a new scene fires the start signal while the static name still
 * holds the scene being left, remembers that name, switches it, loads, deals with the scene left
 * and fires the finish signal; a reload unloads first instead. The coroutines share that name and
 * the lifetime token, which they copy into their own frames before waiting. An exception ends a
 * change where it is thrown, so no finish signal follows it.
 */
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"

#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/async/Awaitables.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

using namespace Signals;

// Both services are checked once here, so the methods use them without testing for null again.
SceneDirector::SceneDirector(std::shared_ptr<Platform::SignalBus> signalBus,
                             std::shared_ptr<AssetLibrary::IGameAssets> gameAssets)
    : signalBus_(std::move(signalBus)), gameAssets_(std::move(gameAssets)) {
    if (!signalBus_)
        throw Platform::ArgumentMissingError("the scene director needs the signal bus");
    if (!gameAssets_)
        throw Platform::ArgumentMissingError("the scene director needs the asset library");
}

// Cancelling reaches the coroutines still waiting through their token copies; they then throw at
// their next check instead of touching the members of a destroyed director.
SceneDirector::~SceneDirector() {
    lifetime_.Cancel();
}

Platform::Task<SceneDirector::SceneResult> SceneDirector::LoadSingleSceneAsync(
    std::string sceneName, Platform::LoadSceneMode loadMode, bool activeOnLoad) {
    return LoadSingleSceneByKeyAsync(std::move(sceneName), loadMode, activeOnLoad);
}

Platform::Task<SceneDirector::SceneResult> SceneDirector::LoadSingleSceneByKeyAsync(
    std::string sceneName, Platform::LoadSceneMode loadMode, bool activeOnLoad) {
    // Going from "Menu" to "Battle" sends ["Menu"], ["Battle"], "Battle". On the first change the
    // list of scenes left holds one empty string, not zero entries.
    signalBus_->Fire(StartLoadingNewSceneSignal{{CurrentSceneName}, {sceneName}, sceneName});
    std::string lastScene = CurrentSceneName;
    CurrentSceneName = sceneName;
    // Taken before the first wait, because afterwards the director may be gone and lifetime_ could
    // no longer be read.
    Platform::CancellationToken alive = lifetime_.Token();
    auto load = gameAssets_->LoadSceneAsync(sceneName, loadMode, false).ToTask();
    SceneResult loaded = co_await load;
    alive.ThrowIfCancellationRequested();
    // The scene manager runs scene operations in request order and a held load holds back the
    // ones after it, so the scene left can only go once the new one is live: activate first
    // when asked to, else unload the scene left as soon as the caller activates the new one.
    if (activeOnLoad && loaded) {
        auto activation = loaded->ActivateAsync();
        co_await activation;
        alive.ThrowIfCancellationRequested();
        // The token was checked just above, since this call uses members. Awaiting it means the
        // finish signal is fired only after the scene left has been unloaded.
        auto unload = UnloadSceneAsync(lastScene);
        co_await unload;
    } else if (loaded && !lastScene.empty()) {
        // This cannot be awaited here: it waits for an activation that the caller can only make
        // after receiving the result. The finish signal therefore goes out while the scene left is
        // still loaded.
        UnloadWhenLive(loaded, lastScene).Forget();
    } else {
        // Reached when the load gave no instance, or when a held load has no scene to leave; with
        // an empty name the unload ends at once.
        auto unload = UnloadSceneAsync(lastScene);
        co_await unload;
    }
    alive.ThrowIfCancellationRequested();
    signalBus_->Fire(FinishLoadingNewSceneSignal{{lastScene}, {sceneName}, sceneName});
    co_return loaded;
}

// Takes its arguments by value, because the caller forgets the task and returns; the shared
// pointer keeps the loaded instance available to the condition below.
Platform::Task<> SceneDirector::UnloadWhenLive(SceneResult loaded, std::string lastScene) {
    auto handle = loaded->SceneHandle();
    // The second test ends the wait when the held scene disappears without ever being activated.
    // With activation alone as the condition, such a wait would last until the director goes, and
    // the scene left would stay loaded.
    std::function<bool()> live = [loaded, handle] {
        return loaded->IsActivated() || !handle.IsAlive();
    };
    Platform::CancellationToken alive = lifetime_.Token();
    auto wait = Platform::WaitUntil(live, alive);
    co_await wait;
    alive.ThrowIfCancellationRequested();
    auto unload = UnloadSceneAsync(lastScene);
    co_await unload;
}

// Ends once the scene itself is unloaded; the release of its content is started but not awaited,
// so callers must not assume that memory is already free.
Platform::Task<> SceneDirector::UnloadSceneAsync(std::string sceneName) {
    // Before the first change there is no scene of ours to leave.
    if (sceneName.empty()) co_return;
    Platform::CancellationToken alive = lifetime_.Token();
    auto handle = gameAssets_->UnloadSceneAsync(sceneName);
    // An invalid handle: the asset library did not hold the scene and has said so.
    if (handle.IsValid()) {
        auto unload = handle.ToTask();
        co_await unload;
        alive.ThrowIfCancellationRequested();
    }
    gameAssets_->UnloadUnusedAssets(sceneName).Forget();
}

Platform::Task<SceneDirector::SceneResult> SceneDirector::ReloadCurrentScene() {
    // A local copy, because the static name can be changed by another load during the waits below.
    std::string scene = CurrentSceneName;
    signalBus_->Fire(StartLoadingNewSceneSignal{{scene}, {scene}, scene});
    // The engine never unloads its last loaded scene: an empty stand-in holds the place while
    // the scene is away (the single-mode load replaces it).
    if (auto* app = Platform::Application::Current();
        app && app->Scenes().SceneCount() == 1 && app->Scenes().GetSceneByName(scene))
        app->Scenes().CreateScene(scene + " (reloading)");
    Platform::CancellationToken alive = lifetime_.Token();
    // Calls the asset library directly, since this class's own UnloadSceneAsync would also start
    // releasing the content that the load below needs again.
    auto unload = gameAssets_->UnloadSceneAsync(scene);
    if (unload.IsValid()) {
        auto unloading = unload.ToTask();
        co_await unloading;
        alive.ThrowIfCancellationRequested();
    }
    CurrentSceneName = scene;
    auto load = gameAssets_->LoadSceneAsync(scene, Platform::LoadSceneMode::Single, true).ToTask();
    SceneResult loaded = co_await load;
    alive.ThrowIfCancellationRequested();
    signalBus_->Fire(FinishLoadingNewSceneSignal{{scene}, {scene}, scene});
    co_return loaded;
}

namespace {

// Turns the engine's callback-style operation into an awaitable task: completion sets the result,
// and a failed operation becomes an InvalidOperationError carrying its error text, thrown at the
// co_await.
Platform::Task<> Await(std::shared_ptr<Platform::SceneOperation> op) {
    Platform::TaskCompletionSource<> done;
    op->OnCompleted([done](Platform::SceneOperation& o) {
        if (o.Failed())
            done.TrySetException(
                std::make_exception_ptr(Platform::InvalidOperationError(o.Error())));
        else
            done.TrySetResult();
    });
    co_await done.GetTask();
}

}  // namespace

Platform::Task<> SceneDirector::LoadSingleSceneByNameAsync(std::string sceneName) {
    signalBus_->Fire(StartLoadingNewSceneSignal{{CurrentSceneName}, {sceneName}, sceneName});
    std::string lastScene = CurrentSceneName;
    CurrentSceneName = sceneName;
    auto* app = Platform::Application::Current();
    // By now the start signal has been sent and CurrentSceneName already holds the new name.
    if (!app) throw Platform::InvalidOperationError("no application to load " + sceneName + " in");
    Platform::CancellationToken alive = lifetime_.Token();
    auto load =
        Await(app->Scenes().LoadSceneAsync(sceneName, Platform::LoadSceneMode::Single, true));
    co_await load;
    alive.ThrowIfCancellationRequested();
    // The scene left may have come from either loader. If the asset library does not hold it,
    // UnloadSceneAsync skips the unload and only starts the content release.
    auto unload = UnloadSceneAsync(lastScene);
    co_await unload;
    alive.ThrowIfCancellationRequested();
    signalBus_->Fire(FinishLoadingNewSceneSignal{{lastScene}, {sceneName}, sceneName});
}

Platform::Task<> SceneDirector::LoadMultipleSceneAsync(std::string activesScene,
                                                       std::vector<std::string> sceneNames) {
    signalBus_->Fire(StartLoadingNewSceneSignal{{CurrentSceneName}, sceneNames, activesScene});
    std::string lastScene = CurrentSceneName;
    CurrentSceneName = activesScene;
    std::vector<AssetLibrary::AssetHandle<AssetLibrary::SceneInstance>> loads;
    // All loads are requested before any is awaited. For ["Map", "Units", "Hud"], "Map" is loaded
    // as Single and the other two as Additive, so the order of the names matters.
    for (std::size_t i = 0; i < sceneNames.size(); ++i)
        loads.push_back(gameAssets_->LoadSceneAsync(
            sceneNames[i],
            i == 0 ? Platform::LoadSceneMode::Single : Platform::LoadSceneMode::Additive, true));
    if (!lastScene.empty()) gameAssets_->UnloadUnusedAssets(lastScene).Forget();
    Platform::CancellationToken alive = lifetime_.Token();
    // The handles live in this coroutine's frame and the loop touches no member, so one token
    // check after it is enough.
    for (auto& load : loads) {
        auto loading = load.ToTask();
        co_await loading;
    }
    alive.ThrowIfCancellationRequested();
    // Done after every load has ended, since the scene must exist to be found by name. If it is
    // not found, the active scene stays as the loads left it.
    if (auto* app = Platform::Application::Current())
        if (auto* scene = app->Scenes().GetSceneByName(activesScene))
            app->Scenes().SetActiveScene(scene);
    signalBus_->Fire(FinishLoadingNewSceneSignal{{lastScene}, sceneNames, activesScene});
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
