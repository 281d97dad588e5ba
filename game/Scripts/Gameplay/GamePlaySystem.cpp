/*
 * Runs one level from set-up to win. SetUpGame turns the current level id into a record, loads and
 * spawns its prefab, and fills GamePlayDataState with the ids by which the record's rows name
 * their source objects. Start, win and chained rows all end in BehaviourSystem::DoBehaviour; the
 * kill signal sets off the win rows. Work that waits is tied to lifetime_, which Dispose and the
 * destructor cancel, so a resumed coroutine must test its token before it touches a member.
 */
#include "game/Scripts/Gameplay/GamePlaySystem.h"

#include <charconv>

#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Level/LevelControllerPresenter.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"

namespace Game::Scripts::Gameplay {

using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;

namespace {

// The whole text has to be a number: "12" gives 12, while "12a" stops at the "a" and is refused,
// as is a value too large for int. On a false return the number may already have been written, so
// it must not be used.
bool ParseLevelNumber(const std::string& text, int& number) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

GamePlaySystem::GamePlaySystem(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<GamePlayDataState> gamePlayDataState,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Behaviour::BehaviourSystem> behaviourSystem,
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<IScreenManager> screenManager,
    Platform::DiContainer& container, std::shared_ptr<LevelData> levelData,
    std::shared_ptr<SceneDirector> sceneDirector, std::shared_ptr<ILogService> logService)
    : gameDataState_(std::move(gameDataState)),
      gamePlayDataState_(std::move(gamePlayDataState)),
      gameAssets_(std::move(gameAssets)),
      levelBlueprint_(std::move(levelBlueprint)),
      behaviourSystem_(std::move(behaviourSystem)),
      signalBus_(std::move(signalBus)),
      screenManager_(std::move(screenManager)),
      container_(container),
      levelData_(std::move(levelData)),
      sceneDirector_(std::move(sceneDirector)),
      logService_(std::move(logService)) {}

// Cancels here too, so that a coroutine still waiting learns that its runner is gone even when
// Dispose was not called.
GamePlaySystem::~GamePlaySystem() {
    lifetime_.Cancel();
}

void GamePlaySystem::Initialize() {
    screenManager_->OpenScreen<UI::GameSceneUIPresenter>().Forget();
    setUpTask_ = SetUpGame();
    setUpTask_.Forget();
    // Both callbacks capture this, so Dispose has to remove them while the object still exists. A
    // kill that arrives before the record is found does nothing, because WinPlayActionsList
    // returns without one.
    killedToken_ = signalBus_->Subscribe<Signal::RagdollKilledSignal>(
        [this](const Signal::RagdollKilledSignal&) { OnKilledRagdoll(); });
    screenChangeDisposable = screenManager_->CurrentActiveScreen().Subscribe(
        [this](const IScreenManager::PresenterPtr& screen) { OnSceneOpen(screen); });
}

void GamePlaySystem::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    lifetime_.Cancel();
    if (levelControllerPresenter) levelControllerPresenter->Dispose();
    levelControllerPresenter.reset();
    if (screenChangeDisposable) screenChangeDisposable->Dispose();
    screenChangeDisposable.reset();
    if (killedToken_) signalBus_->TryUnsubscribe(killedToken_);
    killedToken_ = {};
}

Platform::Task<> GamePlaySystem::SetUpGame() {
    // Everything after a wait checks this first: the scene (and this runner) may have gone.
    Platform::CancellationToken alive = lifetime_.Token();
    gamePlayDataState_->Clear();

    const std::string id = gameDataState_->CurrentLevel;
    int number = 0;
    if (!ParseLevelNumber(id, number)) {
        GiveUp("the level id '" + id + "' is not a number");
        co_return;
    }
    if (levelData_) {
        levelData_->SelectLevel(number);
        levelData_->PlayCurrentLevel();
    }
    CurrentLevelRecord = levelBlueprint_->Find(id);
    if (!CurrentLevelRecord) {
        GiveUp("level " + id + " is not in the Level table");
        co_return;
    }

    std::shared_ptr<Platform::GameObject> levelTemplate;
    std::string failure;
    try {
        auto handle = gameAssets_->LoadAssetAsync<Platform::GameObject>(
            CurrentLevelRecord->LevelPrefab, true, "");
        auto load = handle.ToTask();
        levelTemplate = co_await load;
    } catch (const std::exception& e) {
        // The text is only stored here, so that the cancellation test below comes before any
        // report. A load that yields null without throwing ends in the same branch with an empty
        // cause.
        failure = e.what();
    }
    // The token is a local in the coroutine frame, so this test reads no member of a runner that
    // may be destroyed. It also keeps a cancelled set-up from calling GiveUp and changing the
    // scene.
    if (alive.IsCancellationRequested()) co_return;
    if (!levelTemplate) {
        GiveUp("level " + id + ": its prefab '" + CurrentLevelRecord->LevelPrefab +
               "' did not load" + (failure.empty() ? std::string() : ": " + failure));
        co_return;
    }
    // Holds the loaded prefab for as long as this system lives, not just until the end of the
    // set-up.
    levelTemplate_ = levelTemplate;

    Platform::GameObject* level = ObjectPoolExtensions::Spawn(levelTemplate.get());
    currentLevelObj = level;

    // The controller's presenter only shakes the camera: a level goes on without it.
    try {
        levelControllerPresenter =
            Vesperin::Scripts::Extension::FeatureExtension::GetOrCreateMvpItem<
                Level::LevelControllerView, Level::LevelControllerPresenter>(
                container_, level->GetComponent<Level::LevelControllerView>());
    } catch (const std::exception& e) {
        const std::string text =
            "[GamePlaySystem] level " + id + ": no level controller presenter: " + e.what();
        if (logService_)
            logService_->Error(text);
        else
            Platform::Console::Error(text);
    }

    for (auto* mapping : level->GetComponentsInChildren<MappingObjectFromBlueprint>(true))
        gamePlayDataState_->Add(mapping->ObjectId, mapping->GetGameObject());

    // Needs the ids registered just above: starter sources are looked up during this call, and an
    // id added later would not be found.
    PlayStartActionsList();
    signalBus_->Fire(Signal::LoadGameCompleteSignal{});

    if (auto* canvas = screenManager_->RootUICanvas())
        if (auto* camera = canvas->UICamera()) camera->SetOrthographicSize(kCameraSize);
}

// Does not stop the caller, which has to co_return itself. Without a scene director the failure is
// only logged and the current scene stays.
void GamePlaySystem::GiveUp(const std::string& why) {
    // Broken content is the maker's to see on every device: the engine console, which no log
    // service silences (a player's device has a silent one).
    Platform::Console::Error("[GamePlaySystem] Cannot set up " + why + "; back to " +
                             GameConstants::Main);
    if (sceneDirector_) {
        auto load = sceneDirector_->LoadSingleSceneAsync(GameConstants::Main);
        load.Forget();
    }
}

void GamePlaySystem::PlayStartActionsList() {
    if (!CurrentLevelRecord) return;
    for (const auto& [key, row] : CurrentLevelRecord->StarterBehaviourAction) {
        // The handle is taken now but read after the delay, so an object that goes away in between
        // reaches DoBehaviour as null.
        Platform::Handle<Platform::GameObject> source(
            gamePlayDataState_->Find(row->StarterSourceId));
        float delay = Blueprints::ParseDelay(row->StartDelay);
        // A negative delay counts as none: -1.5 becomes 0.
        if (delay < 0) delay = 0;
        DelayAction(delay, source, row->StarterBehaviourActionId, row->StarterValue).Forget();
    }
}

// Key and value are taken by value because the coroutine outlives the loop that starts it;
// references could dangle once the record is released during the wait.
Platform::Task<> GamePlaySystem::DelayAction(float seconds,
                                             Platform::Handle<Platform::GameObject> source,
                                             std::string key, std::string value) {
    Platform::CancellationToken alive = lifetime_.Token();
    try {
        auto wait = Platform::Delay(seconds, Platform::ClockKind::Scaled, alive);
        co_await wait;
    } catch (const Platform::OperationCanceledError&) {
        co_return;
    }
    // Covers a cancellation that did not surface as an exception from the wait, before
    // behaviourSystem_ is read.
    if (alive.IsCancellationRequested()) co_return;
    behaviourSystem_->DoBehaviour(source.Get(), key, value);
}

void GamePlaySystem::OnKilledRagdoll() {
    WinPlayActionsList();
}

void GamePlaySystem::WinPlayActionsList() {
    if (!CurrentLevelRecord) return;
    // Rows may change the record's table; walk a snapshot of this record's rows.
    auto record = CurrentLevelRecord;
    for (const auto& [key, row] : record->WinBehaviourAction) {
        behaviourSystem_->DoBehaviour(gamePlayDataState_->Find(row->WinBehaviourSourceId),
                                      row->WinBehaviourActionId, row->WinBehaviourValue);
    }
}

// Unlike the starter rows, these have no delay, and each source is looked up when its row's turn
// comes, so a row sees what the rows before it did to the objects.
void GamePlaySystem::DoPlayActionsList() {
    if (!CurrentLevelRecord) return;
    // The copied pointer keeps this record alive through the loop even if a behaviour leads to
    // CurrentLevelRecord being replaced.
    auto record = CurrentLevelRecord;
    for (const auto& [key, row] : record->BehaviourAction) {
        behaviourSystem_->DoBehaviour(gamePlayDataState_->Find(row->DoBehaviourSourceId),
                                      row->DoBehaviourActionId, row->DoBehaviourValue);
    }
}

void GamePlaySystem::OnSceneOpen(const IScreenManager::PresenterPtr& screen) {
    if (!screen) {
        gamePlayDataState_->IsGamePause = true;
        return;
    }
    // The popup can only hide a level that exists; before the spawn the handle is empty and this
    // step is skipped. As the popup is not the head-up display, the assignment below also sets the
    // pause flag.
    if (dynamic_cast<UI::WinPopupPresenter*>(screen.get()))
        if (auto* level = currentLevelObj.Get()) level->SetActive(false);
    gamePlayDataState_->IsGamePause =
        dynamic_cast<UI::GameSceneUIPresenter*>(screen.get()) == nullptr;
}

// Scales the size so that size times screen ratio, and with it the visible width, stays the same
// on every screen. With a base of 1080 x 1920 (0.5625) and a screen of 1080 x 2160 (0.5), the size
// is 10.8 / (0.5 / 0.5625) = 12.15, and 12.15 * 0.5 equals 10.8 * 0.5625. Both heights are tested
// first because they are divisors.
void GamePlaySystem::AdjustCameraSize(float baseWidth, float baseHeight, Platform::Camera* camera) {
    if (!camera || baseHeight == 0 || Platform::Screen::Height() == 0) return;
    float screenRatio = static_cast<float>(Platform::Screen::Width()) /
                        static_cast<float>(Platform::Screen::Height());
    camera->SetOrthographicSize(kCameraSize / (screenRatio / (baseWidth / baseHeight)));
}

void GamePlaySystem::Register(Platform::Registry& registry) {
    registry.Add<GamePlaySystem>("GamePlaySystem", "Game.Scripts.Gameplay.GamePlaySystem");
}

RP_REGISTER_CLASS(Game, GamePlaySystem)

}  // namespace Game::Scripts::Gameplay
