#pragma once
// RopeCutterPresenter: lets the player cut the ropes of a level, by tapping a rope node or by
// slashing across ropes. Made for a rope's RopeCutterView through the feature layer's presenter
// factory (the "create_rope_presenter" row).
//
// BindData registers it for a tick every frame (the frame loop's Tick stage) and subscribes to
// RagdollKilledSignal (nothing to do there); Dispose undoes both. The tick registration keeps
// the presenter alive, so one made and dropped by the factory goes on working until it is
// disposed or its view's object is gone (the level was cleared), whichever comes first.
//
// Every tick, unless IsGameEnd or IsGamePause is set and while the view's rope lets the player
// cut (TryCut):
//   - the primary pointer goes down: the collider at its world point (through the UI camera)
//     decides: one carrying a RopeNode is cut at once (CutRope); one without a node does
//     nothing; no collider starts a slash (IsSlash);
//   - the pointer goes up: the slash ends and the trail stops emitting;
//   - while slashing (SlashCut): TryRaycastRope at the pointer's world point, the trail's object
//     moves there (z 0) and emits.
// TryRaycastRope cuts the node of the first collider on `interactionLayer` within 0.1 of the
// point (CutRope with no node when it has none); CutRope cuts the node when there is one and
// fires OnRopeCutSignal in every case. Main thread only.
#include <memory>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Math.h"

namespace Platform {
class Camera;
class RopeNode;
}  // namespace Platform

namespace Game::Scripts::Gameplay {
class GamePlayDataState;
}

namespace Game::Scripts::Gameplay::Level {

class RopeCutterPresenter : public MVP::BaseItemPresenterTemplate<RopeCutterView>,
                            public std::enable_shared_from_this<RopeCutterPresenter> {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;

    RopeCutterPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                        std::shared_ptr<IScreenManager> screenManager,
                        std::shared_ptr<GamePlayDataState> gamePlayDataState);
    ~RopeCutterPresenter() override;

    void BindData() override;
    void Dispose() override;

    void Tick();
    void TryCut();
    void SlashCut();
    void TryRaycastRope(Platform::Vector2 point);
    void CutRope(Platform::RopeNode* node);

    bool IsSlash = false;
    bool IsTicking() const { return tickHandler_ != 0; }

    static constexpr float kSlashRadius = 0.1f;

private:
    Platform::Vector3 PointerWorldPoint() const;
    Platform::Camera* Cam() const;
    void StopTicking();

    std::shared_ptr<IScreenManager> screenManager_;
    std::shared_ptr<GamePlayDataState> gamePlayDataState_;
    Platform::SignalToken killedToken_;
    int tickHandler_ = 0;
};

}  // namespace Game::Scripts::Gameplay::Level
