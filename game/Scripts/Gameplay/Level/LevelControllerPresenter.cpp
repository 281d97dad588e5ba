/*
 * Ties a level's view to the explosion signal, so that an explosion shakes the camera along the
 * curve stored with that level. The view looks up its effect once, in Awake. The presenter
 * subscribes in BindData and unsubscribes in Dispose, and its token also serves as the mark that a
 * subscription exists. The agent handler, state machine and scene director are only stored here.
 */
#include "game/Scripts/Gameplay/Level/LevelControllerPresenter.h"

#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Level {

// The handle holds the effect as a component, so each call casts back to the interface; an empty
// handle gives null.
IVfxServices* LevelControllerView::vfxServices() const {
    return dynamic_cast<IVfxServices*>(vfx_.Get());
}

void LevelControllerView::Awake() {
    BaseItemViewTemplate::Awake();
    if (auto* found = GetComponentInChildren<IVfxServices>(true))
        vfx_ = dynamic_cast<Platform::Component*>(found);
}

void LevelControllerView::DeclareFields(Vesperin::Scripts::MVP::ViewFields& fields) {
    fields("agent", agent)("ropeCutterView", ropeCutterView);
}

void LevelControllerView::Register(Platform::Registry& registry) {
    registry
        .Add<LevelControllerView>("LevelControllerView",
                                  "Game.Scripts.Gameplay.Level.LevelControllerView")
        .Base<Platform::Component>()
        .Field("agent", &LevelControllerView::agent)
        .Field("curve", &LevelControllerView::curve)
        .Field("ropeCutterView", &LevelControllerView::ropeCutterView);
}

void BaseLevelControllerView::Register(Platform::Registry& registry) {
    registry
        .Add<BaseLevelControllerView>("BaseLevelControllerView",
                                      "Game.Scripts.Gameplay.Level.BaseLevelControllerView")
        .Base<Platform::Component>();
}

// The parameters follow the order of the class's Inject list. The bus is moved into the base, so
// later code must use the SignalBus member.
LevelControllerPresenter::LevelControllerPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<Gameplay::AgentHandler> agent,
    std::shared_ptr<States::GameStateMachine> stateMachine,
    std::shared_ptr<Level::CamShakeServices> shakes,
    std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector> director)
    : BaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
      agentHandler(std::move(agent)),
      gameStateMachine(std::move(stateMachine)),
      camShakeServices(std::move(shakes)),
      sceneDirector(std::move(director)) {}

// Covers a presenter destroyed without Dispose: the subscribed callback captures this and must not
// outlive it.
LevelControllerPresenter::~LevelControllerPresenter() {
    if (explodeToken_ && SignalBus) SignalBus->TryUnsubscribe(explodeToken_);
}

void LevelControllerPresenter::BindData() {
    // The token test keeps a second BindData from subscribing again, which would start two shakes
    // for each explosion.
    if (!explodeToken_ && SignalBus)
        explodeToken_ = SignalBus->Subscribe<Signal::OnExplodeSignal>(
            [this](const Signal::OnExplodeSignal&) { OnExplode(); });
    BaseItemPresenterTemplate::BindData();
}

void LevelControllerPresenter::Dispose() {
    BaseItemPresenterTemplate::Dispose();
    if (explodeToken_ && SignalBus) SignalBus->TryUnsubscribe(explodeToken_);
    // Clearing the token lets a later BindData subscribe again and leaves the destructor nothing
    // to do.
    explodeToken_ = {};
}

// A curve without keys evaluates to 0, so the shake then runs without moving the camera.
void LevelControllerPresenter::OnExplode() {
    auto* view = View();
    if (view && camShakeServices) camShakeServices->DoShake(kShakeDuration, view->curve);
}

RP_REGISTER_CLASS(Game, LevelControllerView)
RP_REGISTER_CLASS(Game, BaseLevelControllerView)

}  // namespace Game::Scripts::Gameplay::Level
