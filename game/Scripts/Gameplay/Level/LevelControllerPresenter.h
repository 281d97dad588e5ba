#pragma once
// The level object's controller view and its presenter, made by the level runner for the
// spawned level and disposed with it.
//
// LevelControllerView (on the level object's root): `agent` (the figure's object), `curve` (the
// camera shake's curve), `ropeCutterView`, and the level's effect (the first IVfxServices among
// its children, inactive ones included, found when the view is created).
//
// LevelControllerPresenter: BindData subscribes to OnExplodeSignal, then binds; Dispose frees
// it, then unsubscribes. On OnExplodeSignal the camera shakes for 0.5 s along the view's curve
// (nothing without a view or a shake service). The figure's handler, the state machine and the
// scene director are optional (the presenter is also made in scenes that bind none of them).
//
// BaseLevelControllerView / BaseLevelControllerPresenter: an empty pair over the same
// templates. Main thread only.
#include <memory>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Level/AnimationCurve.h"
#include "game/Scripts/Gameplay/Level/CamShakeServices.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "game/Scripts/Gameplay/Level/VFXService.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Level {

class LevelControllerView : public MVP::BaseItemViewTemplate {
public:
    Platform::Handle<Platform::GameObject> agent;
    AnimationCurve curve;
    Platform::Handle<RopeCutterView> ropeCutterView;

    // The level's effect, or null.
    IVfxServices* vfxServices() const;

    static void Register(Platform::Registry& registry);

protected:
    void Awake() override;
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& fields) override;

private:
    Platform::Handle<Platform::Component> vfx_;
};

class LevelControllerPresenter : public MVP::BaseItemPresenterTemplate<LevelControllerView> {
public:
    using SceneDirector = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    using Inject =
        Platform::Deps<Platform::SignalBus, Tovarin::Scripts::AssetLibrary::IGameAssets,
                       Platform::Optional<AgentHandler>,
                       Platform::Optional<States::GameStateMachine>,
                       Platform::Optional<CamShakeServices>, Platform::Optional<SceneDirector>>;

    LevelControllerPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<AgentHandler> agentHandler,
        std::shared_ptr<States::GameStateMachine> gameStateMachine,
        std::shared_ptr<CamShakeServices> camShakeServices,
        std::shared_ptr<SceneDirector> sceneDirector);
    ~LevelControllerPresenter() override;

    void BindData() override;
    void Dispose() override;

    static constexpr float kShakeDuration = 0.5f;

    std::shared_ptr<Gameplay::AgentHandler> agentHandler;
    std::shared_ptr<States::GameStateMachine> gameStateMachine;
    std::shared_ptr<Level::CamShakeServices> camShakeServices;
    std::shared_ptr<SceneDirector> sceneDirector;

private:
    void OnExplode();
    Platform::SignalToken explodeToken_;
};

class BaseLevelControllerView : public MVP::BaseItemViewTemplate {
public:
    static void Register(Platform::Registry& registry);
};

class BaseLevelControllerPresenter
    : public MVP::BaseItemPresenterTemplate<BaseLevelControllerView> {
public:
    using BaseItemPresenterTemplate::BaseItemPresenterTemplate;
};

}  // namespace Game::Scripts::Gameplay::Level
