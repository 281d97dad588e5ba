/*
 * Handles what follows a kill: a snapshot of the figure, and a timed sequence that ends in queued
 * popups. These are two separate coroutines. The constructor subscribes the snapshot to the kill
 * signal, so it does not depend on this state being current, while Enter starts the sequence. They
 * meet in currentTexture, which the snapshot writes after a few frames and the win popup's model
 * reads after about 4.5 seconds of waits. Both take their token from lifetime_, which the
 * destructor cancels to end those waits.
 */
#include "game/Scripts/Gameplay/States/WinState.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UI/RatePopupPresenter.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Gameplay::States {

using Tovarin::Scripts::Utilities::LogService::LogLevel;

namespace {

// Searches depth first, beginning with the root itself, for an exact name. A deep match under an
// earlier child wins over a shallower one under a later child.
Platform::Transform* FindByName(Platform::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->GetGameObject() && root->GetGameObject()->Name() == name) return root;
    for (auto* child : root->Children())
        if (auto* found = FindByName(child, name)) return found;
    return nullptr;
}

}  // namespace

// The dependencies marked Optional in the header may be null, so code using them has to check. The
// signal bus, game data, progress, queue and level data are used without a check.
WinState::WinState(std::shared_ptr<IScreenManager> screenManager,
                   std::shared_ptr<GamePlaySystem> gamePlaySystem,
                   std::shared_ptr<Platform::SignalBus> signalBus,
                   std::shared_ptr<Inventory> inventory, std::shared_ptr<Capture> screenCapture,
                   std::shared_ptr<Vibration> vibration,
                   std::shared_ptr<UserData::GameDataState> gameDataState,
                   std::shared_ptr<SceneDirector> sceneDirector,
                   std::shared_ptr<UserData::GameProgressDataController> gameProgress,
                   std::shared_ptr<QueueContext> queueContext, std::shared_ptr<LevelData> levelData,
                   std::shared_ptr<ILogService> logService)
    : screenManager_(std::move(screenManager)),
      gamePlaySystem_(std::move(gamePlaySystem)),
      signalBus_(std::move(signalBus)),
      inventory_(std::move(inventory)),
      screenCapture_(std::move(screenCapture)),
      vibration_(std::move(vibration)),
      gameDataState_(std::move(gameDataState)),
      sceneDirector_(std::move(sceneDirector)),
      gameProgress_(std::move(gameProgress)),
      queueContext_(std::move(queueContext)),
      levelData_(std::move(levelData)),
      logService_(std::move(logService)) {
    // For the life of the scene, whatever the state.
    killedToken_ = signalBus_->Subscribe<Signal::RagdollKilledSignal>(
        [this](const Signal::RagdollKilledSignal&) { TakeSnapshot().Forget(); });
    if (screenCapture_) screenCapture_->ModifyCullingMask({"Default", "Ground", "Rope", "Agent"});
}

// Cancelling ends the waits of coroutines that would otherwise resume and use members of a
// destroyed state. The kill handler captures `this` too, so its subscription has to go as well.
WinState::~WinState() {
    lifetime_.Cancel();
    if (killedToken_) signalBus_->TryUnsubscribe(killedToken_);
}

// The task is kept although it is not awaited, so that WinSequenceTask can show when the sequence
// has ended.
void WinState::Enter() {
    sequence_ = WinSequence();
    sequence_.Forget();
}

// Progress is recorded before the first wait, so a scene closed during the delays still has its
// win counted.
Platform::Task<> WinState::WinSequence() {
    Platform::CancellationToken alive = lifetime_.Token();
    // Held in the frame so input comes back even when the state is gone by then.
    Platform::Handle<Platform::GameObject> input;
    try {
        levelData_->PassCurrentLevel(0);
        gameProgress_->AddCountWinLevel();
        SetInputActive(false);
        // Copied after SetInputActive, because that call is what fills eventSystemObject_.
        input = eventSystemObject_;
        auto settle = Platform::Delay(0.5, Platform::ClockKind::Scaled, alive);
        co_await settle;
        auto zoom = ChangeOrthoCamera();
        co_await zoom;
        auto linger = Platform::Delay(3, Platform::ClockKind::Scaled, alive);
        co_await linger;
        if (signalBus_->IsDeclared<QuestModule::Signals::TrackingQuestSignal>())
            signalBus_->Fire(QuestModule::Signals::TrackingQuestSignal("play_level", "", 1));
        CheckToShowNewSkin();
    } catch (const Platform::OperationCanceledError&) {
        // Cancellation comes from the destructor, so `this` may be gone here and just the locals
        // of the coroutine are used.
        if (auto* obj = input.Get()) obj->SetActive(true);
        co_return;
    } catch (const std::exception& e) {
        // Log reads a member, hence the check that the state has not been cancelled.
        if (!alive.IsCancellationRequested()) Log(std::string("Win sequence: ") + e.what(), true);
    }
    if (auto* obj = input.Get()) obj->SetActive(true);
}

// The delay runs beside the tween and has its length, so the sequence takes the same second with
// or without a camera. A size of 5 goes to 5.5, which shows more of the world and makes the figure
// look smaller.
Platform::Task<> WinState::ChangeOrthoCamera() {
    Platform::CancellationToken alive = lifetime_.Token();
    Platform::Camera* camera = UICamera();
    if (camera) {
        // The tween is not tied to lifetime_ and can outlast both state and camera. Through the
        // handle, a camera that is gone reads as 1 and is not written to.
        Platform::Handle<Platform::Camera> cam(camera);
        const float target = camera->OrthographicSize() * 1.1f;
        Platform::CurrentTweens().To(
            [cam] { return cam.Get() ? cam.Get()->OrthographicSize() : 1.0f; },
            [cam](float v) {
                if (auto* c = cam.Get()) c->SetOrthographicSize(v);
            },
            target, 0.5f);
    }
    auto tween = Platform::Delay(0.5, Platform::ClockKind::Scaled, alive);
    co_await tween;
    auto after = Platform::Delay(0.5, Platform::ClockKind::Scaled, alive);
    co_await after;
}

// With 20 levels unlocked, a target skin set and 20 not yet in the claimed list, the reward is
// due; a later win still at 20 finds it listed and gets the plain win popup. The win popup is
// queued ahead of the reward popup.
void WinState::CheckToShowNewSkin() {
    const int unlocked = gameProgress_->UnlockLevelCount();
    const std::string target = gameDataState_->GameProgressTargetSkins();
    auto& claimed = gameProgress_->LevelRewardClaimed();
    const bool due = unlocked % kSkinEveryLevels == 0 && !target.empty() &&
                     std::find(claimed.begin(), claimed.end(), unlocked) == claimed.end();
    if (!due) {
        CheckShowRateOrWin(false);
        return;
    }
    CheckShowRateOrWin(true);
    UI::ClaimRewardPopupModel model;
    model.rewards =
        std::make_shared<Vesperin::Scripts::Rewards::RewardRecord>(target, "add_item", 1);
    // The popup's callback may run after the scene's data is gone. Weak pointers keep it from
    // holding that data alive, and a claim then does nothing.
    std::weak_ptr<Inventory> inventory = inventory_;
    std::weak_ptr<UserData::GameDataState> state = gameDataState_;
    model.OnClaim = [inventory, state] {
        auto inv = inventory.lock();
        auto data = state.lock();
        if (!inv || !data) return;
        const std::string skin = data->GameProgressTargetSkins();
        if (!skin.empty()) inv->UpdateStatusItemData(skin, Inventory::Status::Owned);
    };
    queueContext_->AddScreenToQueueAction<UI::ClaimRewardNewSkinPopupPresenter>(std::move(model));
    // The count is listed as soon as the popup is queued, not when the player claims, so the same
    // count does not queue a second reward.
    claimed.push_back(unlocked);
}

// Not a choice between the two: the win popup is queued on each call, and the rate popup goes in
// front of it when due.
void WinState::CheckShowRateOrWin(bool hasNewSkin) {
    if (CanShowRate()) {
        gameProgress_->AddCountPopupRate();
        queueContext_->AddScreenToQueueAction<Game::Scripts::UI::RatePopupPresenter>();
    }
    UI::WinPopupModel model;
    model.WinIcon = currentTexture;
    model.HasNewSkin = hasNewSkin;
    queueContext_->AddScreenToQueueAction<UI::WinPopupPresenter>(std::move(model));
}

// Changes stored data, so it should run once per win. The first call above level 1 sets the flag,
// notes the win count that WinSequence has already raised, and returns true; after that
// gameProgress_ decides. An id such as "abc" is logged and leaves the level at 0, which also goes
// to gameProgress_, while "12a" reads as 12.
bool WinState::CanShowRate() {
    auto& data = *gameProgress_->Data;
    int level = 0;
    try {
        level = std::stoi(gameDataState_->CurrentLevel);
    } catch (const std::exception&) {
        Log("Rate check: level id '" + gameDataState_->CurrentLevel + "' is not a number", true);
    }
    if (level > 1 && !data.IsFirstRatePopup) {
        data.IsFirstRatePopup = true;
        data.CountLaterRatePopup = data.CountWinLevel;
        return true;
    }
    gameProgress_->CheckIsRatePopup();
    return gameProgress_->GetIsRatePopup();
}

// The object is remembered when input is switched off, since a deactivated event system may no
// longer be found as the current one when it has to be switched on again.
void WinState::SetInputActive(bool active) {
    if (!active && !eventSystemObject_.Get())
        if (auto* system = Platform::EventSystem::Current())
            eventSystemObject_ = system->GetGameObject();
    if (auto* obj = eventSystemObject_.Get()) obj->SetActive(active);
}

// Runs once per kill signal, so two kills close together can overlap, and the later capture is the
// one kept. A failed capture is logged and leaves the previous texture in place.
Platform::Task<> WinState::TakeSnapshot() {
    Platform::CancellationToken alive = lifetime_.Token();
    if (vibration_)
        vibration_->PlayPresetType(
            Vesperin::Scripts::Services::IFeatureVibrationPresetType::LightImpact);
    try {
        auto frames = Platform::DelayFrame(6, alive);
        co_await frames;
    } catch (const Platform::OperationCanceledError&) {
        co_return;
    }
    // Catches a wait that finished normally although the state was cancelled meanwhile; the
    // capture needs the members.
    if (alive.IsCancellationRequested()) co_return;
    try {
        CaptureSnapshot();
    } catch (const std::exception& e) {
        Log(std::string("Kill snapshot: ") + e.what(), true);
    }
}

void WinState::CaptureSnapshot() {
    Platform::Camera* camera = UICamera();
    if (!camera || !screenCapture_) return;
    Platform::Transform* head = nullptr;
    if (gamePlaySystem_ && gamePlaySystem_->CurrentLevelObject())
        head = FindByName(gamePlaySystem_->CurrentLevelObject()->GetTransform(), "head");
    if (!head) {
        Log("Kill snapshot: the figure has no \"head\"", false);
        return;
    }
    const int pixelWidth = camera->PixelWidth();
    const int pixelHeight = camera->PixelHeight();
    // Both values are divisors below.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const int size = std::min(pixelHeight, kMaxSnapshotSize);
    const double h = camera->OrthographicSize();
    const double w = h * camera->Aspect();
    const Platform::Vector3 c = camera->GetTransform()->Position();
    // h and w are half the view in world units, and mx and my are half the square. For a 1000 by
    // 2000 pixel camera of size 10 at the origin, w is 5, the square is 500 pixels, and mx and my
    // are both 2.5. The centre may then lie between -2.5 and 2.5 across and -7.5 and 7.5 up, so a
    // head at x 4 is framed from x 2.5.
    const double mx = w * size / pixelWidth;
    const double my = h * size / pixelHeight;
    const double left = c.x - w + mx, right = c.x + w - mx;
    const double bottom = c.y - h + my, top = c.y + h - my;
    const Platform::Vector3 p = head->Position();
    const double x = p.x < left ? left : (p.x > right ? right : p.x);
    const double y = p.y < bottom ? bottom : (p.y > top ? top : p.y);
    // The new snapshot replaces the old one, which goes with its last holder.
    currentTexture = screenCapture_->CaptureToTextureWithWorldPos(
        *camera, size, size, static_cast<float>(x), static_cast<float>(y), 0);
}

// The main camera stands in when there is no screen manager, no canvas or no camera on the canvas.
// The result can still be null, which both callers check.
Platform::Camera* WinState::UICamera() const {
    auto* canvas = screenManager_ ? screenManager_->RootUICanvas() : nullptr;
    if (canvas && canvas->UICamera()) return canvas->UICamera();
    return Platform::Camera::Main();
}

// Without a log service the message is dropped, so the catch blocks can call this without a check
// of their own.
void WinState::Log(const std::string& text, bool error) const {
    if (!logService_) return;
    if (error)
        logService_->Error(text);
    else
        logService_->Log(text, LogLevel::LOG);
}

}  // namespace Game::Scripts::Gameplay::States
