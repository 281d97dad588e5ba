/*
 * Turns pointer input into rope cuts, frame by frame, for one rope's view. BindData starts the
 * tick; Tick decides whether the frame counts and hands it to TryCut, which cuts the node under a
 * fresh press or goes on to SlashCut while IsSlash is set. Both routes end in CutRope, which fires
 * the signal. tickHandler_ and killedToken_ record what is registered, with 0 and an empty token
 * meaning nothing, so Dispose after Tick's own clean-up finds nothing left to release.
 */
#include "game/Scripts/Gameplay/Level/RopeCutterPresenter.h"

#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/anim/RopeNode.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"

namespace Game::Scripts::Gameplay::Level {

RopeCutterPresenter::RopeCutterPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<IScreenManager> screenManager,
    std::shared_ptr<GamePlayDataState> gamePlayDataState)
    : BaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
      screenManager_(std::move(screenManager)),
      gamePlayDataState_(std::move(gamePlayDataState)) {}

RopeCutterPresenter::~RopeCutterPresenter() {
    // While the handler holds a shared pointer to the presenter, this destructor cannot run. The
    // removal matters when the lock in BindData gave null, as for a presenter no shared_ptr owns:
    // the handler then has just the raw `this`.
    if (tickHandler_ != 0)
        if (auto* app = Platform::Application::Current()) app->RemoveStageHandler(tickHandler_);
    if (killedToken_ && SignalBus) SignalBus->TryUnsubscribe(killedToken_);
}

void RopeCutterPresenter::BindData() {
    BaseItemPresenterTemplate::BindData();
    // Binding twice must not add a second handler: the presenter would tick twice a frame and the
    // first handler's id would be lost.
    if (tickHandler_ == 0)
        if (auto* app = Platform::Application::Current()) {
            // The handler holds the presenter: the frame loop lets go of it with the handler.
            auto self = weak_from_this().lock();
            tickHandler_ =
                app->AddStageHandler(Platform::FrameStage::Tick, [this, self] { Tick(); });
        }
    if (!killedToken_ && SignalBus)
        killedToken_ = SignalBus->Subscribe<Signal::RagdollKilledSignal>(
            [](const Signal::RagdollKilledSignal&) {});
}

void RopeCutterPresenter::Dispose() {
    BaseItemPresenterTemplate::Dispose();
    if (killedToken_ && SignalBus) SignalBus->TryUnsubscribe(killedToken_);
    killedToken_ = {};
    IsSlash = false;
    StopTicking();
}

void RopeCutterPresenter::StopTicking() {
    if (tickHandler_ != 0)
        if (auto* app = Platform::Application::Current()) app->RemoveStageHandler(tickHandler_);
    tickHandler_ = 0;
}

void RopeCutterPresenter::Tick() {
    if (!HasView()) {
        // The level was cleared: nothing is left to cut.
        IsSlash = false;
        if (killedToken_ && SignalBus) SignalBus->TryUnsubscribe(killedToken_);
        killedToken_ = {};
        StopTicking();
        return;
    }
    // A missing state object counts as a running game.
    if (gamePlayDataState_ && (gamePlayDataState_->IsGameEnd || gamePlayDataState_->IsGamePause))
        return;
    TryCut();
}

void RopeCutterPresenter::TryCut() {
    auto* view = View();
    if (!view || !view->UserMayCut()) return;
    auto* pointer = Platform::PointerInput::Current();
    if (!pointer) return;
    if (pointer->GetPointerDown()) {
        const auto world = PointerWorldPoint();
        // No layer mask is passed, unlike in TryRaycastRope, so a collider that is no rope also
        // keeps a press from starting a slash.
        if (auto* hit = Platform::Physics2D::OverlapPoint({world.x, world.y})) {
            if (auto* node = hit->GetComponent<Platform::RopeNode>()) CutRope(node);
        } else {
            IsSlash = true;
        }
    }
    // Release is handled after press and before SlashCut. A tap on empty space that goes down and
    // up within one frame sets IsSlash, clears it here and never slashes.
    if (pointer->GetPointerUp()) {
        IsSlash = false;
        if (auto* trail = view->trainRenderer.Get(); trail && trail->Emitting())
            trail->SetEmitting(false);
    }
    if (IsSlash) SlashCut();
}

void RopeCutterPresenter::SlashCut() {
    auto* view = View();
    if (!view) return;
    const auto world = PointerWorldPoint();
    TryRaycastRope({world.x, world.y});
    if (auto* trail = view->trainRenderer.Get()) {
        // The trail is placed before it emits, so a new slash starts at the pointer and not where
        // the last one ended.
        trail->GetTransform()->SetPosition({world.x, world.y, 0});
        trail->SetEmitting(true);
    }
}

void RopeCutterPresenter::TryRaycastRope(Platform::Vector2 point) {
    auto* view = View();
    if (!view) return;
    auto hits = Platform::Physics2D::OverlapCircleAll(point, kSlashRadius, view->interactionLayer);
    if (hits.empty()) return;
    CutRope(hits.front()->GetComponent<Platform::RopeNode>());
}

void RopeCutterPresenter::CutRope(Platform::RopeNode* node) {
    if (node) node->Cut();
    if (SignalBus) SignalBus->Fire(Signal::OnRopeCutSignal{});
}

Platform::Camera* RopeCutterPresenter::Cam() const {
    if (!screenManager_) return nullptr;
    auto* canvas = screenManager_->RootUICanvas();
    return canvas ? canvas->UICamera() : nullptr;
}

Platform::Vector3 RopeCutterPresenter::PointerWorldPoint() const {
    auto* pointer = Platform::PointerInput::Current();
    const auto screen = pointer ? pointer->PointerPosition() : Platform::Vector2{};
    // Without a UI camera the screen point is used as the world point: (320, 240) gives (320, 240,
    // 0). Without a pointer the screen point is (0, 0).
    auto* cam = Cam();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0})
               : Platform::Vector3{screen.x, screen.y, 0};
}

}  // namespace Game::Scripts::Gameplay::Level
